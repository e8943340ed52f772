// Writes the fuzzers' seed corpus: a few small box files that the engine's own writer encodes,
// covering every stored value kind, both key kinds, rewritten keys, tombstones, a cut tail,
// records that share map keys and short texts, and values at the nesting limit.
//
//   make_fuzz_seeds DIRECTORY

#include "arvex/arvex.h"
#include "arvex/arvex_list.h"
#include "format/binary_writer_impl.h"
#include "format/box_format.h"
#include "format/frame.h"

#include <QFile>
#include <QString>

#include <iostream>
#include <memory>
#include <vector>

namespace {

using arvex::ElementType;
using arvex::Frame;
using arvex::Key;
using arvex::List;
using arvex::Map;
using arvex::Value;

std::vector<std::uint8_t> encode(const arvex::ArvexImpl& registry,
                                 const std::vector<Frame>& frames) {
    arvex::BinaryWriterImpl writer(registry);
    for (const Frame& frame : frames) {
        writer.writeFrame(frame);
    }
    const std::span<const std::uint8_t> bytes = writer.toBytes();
    return {bytes.begin(), bytes.end()};
}

bool save(const QString& path, const std::vector<std::uint8_t>& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

Value adviceLog(std::int64_t ts, const char* tone, double sales) {
    return Value(Map::make({{"ts", ts},
                            {"tone", tone},
                            {"sales", sales},
                            {"cogs", sales * 0.4},
                            {"gm", 0.6},
                            {"om", 0.12},
                            {"score", 12.0},
                            {"advice", QStringLiteral(u"健全な利益率です。")},
                            {"updatedAt", ts}}));
}

// A record whose map keys and short texts come again in the records around it, at several depths.
Value sharingRecord(int number) {
    const Value tone = number % 2 == 0 ? "hot" : "dry";
    // 16 and 17 bytes: the longest text that is shared, and the shortest that is not.
    const Value note = number % 3 == 0 ? "sixteen-bytes-ok" : "seventeen-bytes-x";
    Value inner = Value(Map::make({{"k", number}, {"tone", tone}}));
    for (int depth = 0; depth < 5; ++depth) {
        inner = Value(Map::make({{"depth", depth}, {"inner", inner}, {"note", note}}));
    }
    return Value(Map::make({{"ts", number},
                            {"tone", tone},
                            {1, note},
                            {2.5, Value()},
                            {true, List::make(ElementType::any, {tone, note, inner})},
                            {"inner", inner}}));
}

// Lists and maps nested to the deepest level that a box stores, a typed list innermost: only
// general lists and maps count as levels.
Value deepestValue(bool innermostIsMap) {
    Value inner = Value(List::make(ElementType::integer, {1, 2}));
    for (std::size_t level = 0; level < arvex::format::kMaxNestingDepth; ++level) {
        inner = innermostIsMap && level == 0 ? Value(Map::make({{"typed", inner}}))
                                             : Value(List::make(ElementType::any, {inner}));
    }
    return inner;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_fuzz_seeds DIRECTORY" << std::endl;
        return 2;
    }
    const QString directory = QString::fromLocal8Bit(argv[1]);
    arvex::ArvexImpl registry;

    const std::vector<Frame> adviceLogs{
        Frame(Key("1704067200000_hot"), adviceLog(1704067200000, "hot", 1200000)),
        Frame(Key("1704070800000_dry"), adviceLog(1704070800000, "dry", 830000)),
        Frame(Key("app"), Value(Map::make({{"pin", Value()}, {"isAdmin", false}}))),
    };
    const std::vector<Frame> everyKind{
        Frame(Key(0), Value()),
        Frame(Key(1), Value(-42)),
        Frame(Key(2), Value(2.5)),
        Frame(Key(3), Value(true)),
        Frame(Key(4294967295u), Value(QStringLiteral(u"текст 😀"))),
        Frame(Key(""), Value(List::make(ElementType::byte, {0, 255, 7}))),
        Frame(Key("ints"), Value(List::make(ElementType::integer, {1, -2, 3}))),
        Frame(Key("doubles"), Value(List::make(ElementType::floating, {0.5, -1e300}))),
        Frame(Key("bools"), Value(List::make(ElementType::boolean, {true, false}))),
        Frame(Key("texts"), Value(List::make(ElementType::string, {"a", "", "ü"}))),
        Frame(Key("mixed"), Value(List::make(ElementType::any, {1, Value(), "x", 2.0}))),
        Frame(Key("nested"), Value(Map::make({{1, Value(Map::make({{"k", "v"}}))}, {"l", 3}}))),
        Frame(Key("local"), Value(arvex::DateTimeWithoutTZ(1704067200000000))),
        Frame(Key("utc"), Value(arvex::DateTime{-1000, true})),
        Frame(Key("big"), Value(arvex::BigInt("-123456789012345678901234567890"))),
        // The writer stores an object list without keys; mutations give it some.
        Frame(Key("objects"),
              Value(std::make_shared<arvex::ArvexListImpl>("prefs", std::vector<Key>{}, registry))),
    };
    const std::vector<Frame> rewritten{
        Frame(Key("k"), Value(1)), Frame(Key("k"), Value(2)),      Frame::tombstone(Key("k")),
        Frame::tombstone(Key(7)),  Frame(Key("k"), Value("back")),
    };
    std::vector<Frame> sharing;
    for (int number = 0; number < 4; ++number) {
        sharing.emplace_back(Key(number), sharingRecord(number));
    }
    // The same keys in another order, one key more, and one key fewer.
    sharing.emplace_back(Key("reordered"), Value(Map::make({{"tone", "hot"}, {"ts", 9}})));
    sharing.emplace_back(Key("more"),
                         Value(Map::make({{"ts", 9}, {"tone", "hot"}, {"extra", "x"}})));
    sharing.emplace_back(Key("fewer"), Value(Map::make({{"ts", 9}})));
    const std::vector<Frame> deepest{
        Frame(Key("lists"), deepestValue(false)),
        Frame(Key("map"), deepestValue(true)),
    };
    std::vector<std::uint8_t> cutTail = encode(registry, adviceLogs);
    cutTail.resize(cutTail.size() - 5);

    const bool saved =
        save(directory + QStringLiteral("/advice_logs.arvex"), encode(registry, adviceLogs)) &&
        save(directory + QStringLiteral("/every_kind.arvex"), encode(registry, everyKind)) &&
        save(directory + QStringLiteral("/rewritten.arvex"), encode(registry, rewritten)) &&
        save(directory + QStringLiteral("/shared_keys.arvex"), encode(registry, sharing)) &&
        save(directory + QStringLiteral("/deepest.arvex"), encode(registry, deepest)) &&
        save(directory + QStringLiteral("/cut_tail.arvex"), cutTail);
    if (!saved) {
        std::cerr << "cannot write the seeds into " << argv[1] << std::endl;
        return 1;
    }
    return 0;
}
