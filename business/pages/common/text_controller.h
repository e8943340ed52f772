#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

namespace tavrel {

// The text of one input field, kept by the page state so that it outlives the field's item.
class TextController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A page state makes its text controllers.")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

  public:
    TextController(QString text, QObject* parent) : QObject(parent), text_(std::move(text)) {}

    const QString& text() const { return text_; }
    void setText(const QString& text) {
        if (text != text_) {
            text_ = text;
            emit textChanged();
        }
    }

  signals:
    void textChanged();

  private:
    QString text_;
};

}  // namespace tavrel
