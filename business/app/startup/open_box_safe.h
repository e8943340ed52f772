#pragma once

#include "arvex/arvex.h"
#include "arvex/arvex_error.h"
#include "arvex/box.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <typeinfo>
#include <utility>

namespace tavrel {

// The open box `name` of `engine`. A box that is already open is looked up with `box`, and
// nothing is opened. Otherwise the box is opened; when that fails with an error whose class is
// exactly ArvexError, the box is looked up in its place, which fails with the ArvexError "Box
// not found. Did you forget to call Arvex.openBox()?" unless another caller opened it
// meanwhile. Every other error of the open passes on unchanged.
// REQUIRES: `engine` outlives the task.
template <class Engine>
QCoro::Task<std::shared_ptr<arvex::Box>> openBoxSafe(Engine& engine, QString name) {
    if (engine.isBoxOpen(name)) {
        co_return engine.box(name);
    }
    try {
        co_return co_await engine.openBox(name);
    } catch (const arvex::ArvexError& error) {
        if (typeid(error) != typeid(arvex::ArvexError)) {
            throw;
        }
    }
    co_return engine.box(name);
}

// openBoxSafe on the engine entry object of the process.
inline QCoro::Task<std::shared_ptr<arvex::Box>> openBoxSafe(QString name) {
    return openBoxSafe(arvex::Arvex(), std::move(name));
}

}  // namespace tavrel
