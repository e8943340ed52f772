// A box file of a few dozen frames, cut at every length and with one bit flipped at every
// position: the open keeps exactly the frames before the damaged one and cuts the file there.
// A single flipped bit never slips through, since the CRC-32 catches every one. Which frames end
// the readable part: docs/box-format.md, "Reading a file".

#include "backend/frame_helper.h"
#include "support/backend_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace arvex {
namespace {

using testing::BackendTest;
using testing::Bytes;
using testing::entry;
using testing::LoadedBox;
using testing::readFileBytes;
using testing::runTask;
using testing::tombstone;
using testing::writeFileBytes;

// key -> value text, with the offset of the frame that set it.
using Entries = std::map<std::string, std::pair<std::string, std::int64_t>>;

class DamageTest : public BackendTest {
  protected:
    void SetUp() override {
        for (int index = 0; index < 30; ++index) {
            const QString key = QStringLiteral("log-%1").arg(index % 11);
            if (index % 9 == 8) {
                frames_.push_back(tombstone(key));
            } else if (index % 5 == 0) {
                frames_.push_back(entry(index, index * 1.25));
            } else {
                frames_.push_back(entry(
                    key, Value(Map::make({{"tone", index % 2 == 0 ? "hot" : "dry"},
                                          {"advice", QString(index % 3 + 1, QChar(u'益'))}}))));
            }
        }
        image_ = encode(frames_);
        starts_.push_back(0);
        for (const FrameRef& frame : frames_) {
            starts_.push_back(starts_.back() + *frame->length());
        }
        for (std::size_t count = 0; count <= frames_.size(); ++count) {
            replayed_.push_back(replay(count));
        }
    }

    // The index that replaying the first `count` frames builds.
    Entries replay(std::size_t count) const {
        Entries entries;
        for (std::size_t index = 0; index < count; ++index) {
            const FrameRef& frame = frames_[index];
            const std::string key = frame->key().toString().toStdString();
            if (frame->deleted()) {
                entries.erase(key);
            } else {
                entries[key] = {frame->value().toString().toStdString(), starts_[index]};
            }
        }
        return entries;
    }

    static Entries entriesOf(const Keystore& keystore) {
        Entries entries;
        for (const FrameRef& frame : keystore.frames()) {
            entries[frame->key().toString().toStdString()] = {
                frame->value().toString().toStdString(), frame->offset()};
        }
        return entries;
    }

    // The frame that holds byte `position`.
    std::size_t frameAt(std::size_t position) const {
        std::size_t index = 0;
        while (static_cast<std::size_t>(starts_[index + 1]) <= position) {
            ++index;
        }
        return index;
    }

    // Opens the box file `damaged` and expects the first `kept` frames, the file cut after them.
    void expectOpenKeeps(const Bytes& damaged, std::size_t kept) {
        writeFileBytes(boxFile(), damaged);
        const auto cut = static_cast<std::size_t>(starts_[kept]);
        ::testing::internal::CaptureStdout();
        LoadedBox box = openAndLoad();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  damaged.size() == cut ? "" : "Recovering corrupted box.\n");
        EXPECT_EQ(entriesOf(*box.keystore), replayed_[kept]);
        EXPECT_EQ(box.backend->appendPosition(), starts_[kept]);
        EXPECT_EQ(readFileBytes(boxFile()), Bytes(image_.begin(), image_.begin() + cut));
        runTask(box.backend->close());
    }

    std::vector<FrameRef> frames_;
    Bytes image_;
    std::vector<std::int64_t> starts_;  // of each frame, then the end of the file
    std::vector<Entries> replayed_;     // by the number of frames replayed
};

TEST_F(DamageTest, EveryTruncationKeepsTheWholeFramesBeforeTheCut) {
    for (std::size_t length = 0; length <= image_.size(); ++length) {
        SCOPED_TRACE(::testing::Message() << "cut to " << length << " bytes");
        const std::size_t kept = length == image_.size() ? frames_.size() : frameAt(length);
        expectOpenKeeps(Bytes(image_.begin(), image_.begin() + static_cast<std::ptrdiff_t>(length)),
                        kept);
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
}

TEST_F(DamageTest, FlippedBitAtEveryPositionKeepsTheFramesBeforeIt) {
    for (std::size_t position = 0; position < image_.size(); ++position) {
        const int bit = static_cast<int>(position % 8);
        SCOPED_TRACE(::testing::Message() << "bit " << bit << " of byte " << position);
        Bytes damaged = image_;
        damaged[position] ^= static_cast<std::uint8_t>(1 << bit);
        expectOpenKeeps(damaged, frameAt(position));
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
}

// Every bit of every byte, on the reader alone: the same outcome without a file.
TEST_F(DamageTest, EveryFlippedBitStopsTheReaderAtItsFrame) {
    for (std::size_t position = 0; position < image_.size(); ++position) {
        const std::size_t frame = frameAt(position);
        for (int bit = 0; bit < 8; ++bit) {
            Bytes damaged = image_;
            damaged[position] ^= static_cast<std::uint8_t>(1 << bit);
            Keystore keystore(std::make_unique<ChangeNotifier>());
            ASSERT_EQ(FrameHelper().framesFromBytes(damaged, keystore, registry_), starts_[frame])
                << "bit " << bit << " of byte " << position;
            ASSERT_EQ(entriesOf(keystore), replayed_[frame])
                << "bit " << bit << " of byte " << position;
        }
    }
}

}  // namespace
}  // namespace arvex
