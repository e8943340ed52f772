/*
 * Holds a 16-byte tagged value. Scalars sit inline; other kinds live in record-memory blocks with
 * an atomic owner count, and the last owner frees them in release(). Equality and hashing agree on
 * numbers: an integer equals the double of the same value, NaN equals NaN, and -0.0 equals 0.0.
 * Lists and maps that nest other lists or maps are taken apart one level at a time through
 * NestedValues. A map's keys live in a MapKeys shared by copies until one of them adds a key, and
 * it gains a hash index past 16 keys.
 */
#include "arvex/value.h"

#include "memory/block_pool.h"
#include "memory/record_memory.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace arvex {

// Every entry of a map is two values: their size is most of a box's index.
static_assert(sizeof(Value) == 16);

namespace {

// All NaNs are equal under sameDouble, whatever their bits, so they share one hash.
std::size_t hashDouble(double number) {
    if (std::isnan(number)) {
        return 0x7ff8;
    }
    // -0.0 equals 0.0, so they must hash alike.
    return std::hash<double>{}(number == 0.0 ? 0.0 : number);
}

// Unlike ==, treats two NaNs as equal, so a NaN key is found again in a map.
bool sameDouble(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The double as an integer when it is one exactly.
std::optional<std::int64_t> exactInteger(double number) {
    // 2 to the 63rd: the first double above the int64 range; its negation is the minimum.
    constexpr double kBound = 9223372036854775808.0;
    // The negated range test also rejects NaN, since every comparison with NaN is false. For
    // example, 2^63 fails the upper bound, -2^63 passes and becomes the int64 minimum, and 3.5
    // fails the truncation test.
    if (!(number >= -kBound && number < kBound) || std::trunc(number) != number) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(number);
}

// Numbers compare by value, whether stored as integers or as doubles.
bool sameNumber(const Value& a, const Value& b) {
    // Takes a as the integer and b as the double, then the other way round. For example, 3 and 3.0
    // give exactInteger(3.0) == 3, so they are equal; 3 and 3.5 give nullopt, which differs from
    // every integer.
    const auto* integer = a.getIf<std::int64_t>();
    const auto* number = b.getIf<double>();
    if (integer == nullptr) {
        integer = b.getIf<std::int64_t>();
        number = a.getIf<double>();
    }
    if (integer == nullptr || number == nullptr) {
        return false;
    }
    return exactInteger(*number) == *integer;
}

bool holdsListOrMap(const Value& value) {
    return value.holds<ListRef>() || value.holds<MapRef>();
}

// Maps beyond this size index their keys in a hash table instead of scanning.
constexpr std::size_t kLinearSearchLimit = 16;

}  // namespace

void Value::release() noexcept {
    // fetch_sub returns the previous count, so only the owner that takes it from 1 to 0 destroys
    // the block; acq_rel makes the other owners' writes visible to that owner.
    if (payload_.shared->owners.fetch_sub(1, std::memory_order_acq_rel) != 1) {
        return;
    }
    static_assert(sizeof(DeferredText) == 16, "a deferred text's code units follow 16 bytes");
    static_assert(kDeferredText == kindOf<ObjectRef>() + 1,
                  "the kind after the last of Value's own");
    // A deferred text is not an alternative of visit, so it is freed here, with its size worked
    // out from unitCount before the destructor runs.
    if (kind_ == kDeferredText) {
        auto* const text = static_cast<DeferredText*>(payload_.shared);
        const std::size_t bytes = DeferredText::allocationBytes(text->unitCount);
        text->~DeferredText();
        freeRecordMemory(text, bytes);
        return;
    }
    // Empty and arithmetic values sit inline; every other kind is freed as the BoxedBlock of its
    // type, the same size box<T> allocated.
    visit([this](const auto& held) {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (!std::is_same_v<Held, std::monostate> && !std::is_arithmetic_v<Held>) {
            auto* const boxed = static_cast<BoxedBlock<Held>*>(payload_.shared);
            boxed->~BoxedBlock<Held>();
            freeRecordMemory(boxed, sizeof(BoxedBlock<Held>));
        }
    });
}

template <class T>
void Value::box(T value) {
    // kind_ is set only after construction succeeds; if the move throws, the memory goes back and
    // kind_ stays as it was.
    void* const memory = allocateRecordMemory(sizeof(BoxedBlock<T>));
    try {
        payload_.shared = new (memory) BoxedBlock<T>(std::move(value));
    } catch (...) {
        freeRecordMemory(memory, sizeof(BoxedBlock<T>));
        throw;
    }
    kind_ = kindOf<T>();
}

template void Value::box(QString);
template void Value::box(ListRef);
template void Value::box(MapRef);
template void Value::box(DateTime);
template void Value::box(DateTimeWithoutTZ);
template void Value::box(BigInt);
template void Value::box(ArvexListRef);
template void Value::box(ObjectRef);

DeferredText* Value::newDeferredText(std::size_t units) {
    static_assert(alignof(DeferredText) % alignof(char16_t) == 0);
    static_assert(
        DeferredText::allocationBytes(DeferredText::kMostUnits) == BlockPool::kLargestBlock,
        "the longest deferred text fills the largest block of the pool");
    void* const memory = allocateRecordMemory(DeferredText::allocationBytes(units));
    return new (memory) DeferredText(static_cast<std::uint32_t>(units));
}

std::type_index Value::runtimeType() const {
    // An object reports the dynamic type of what it points to, so the registry's exact-type lookup
    // can reach a derived class's adapter; other kinds report the type of the held alternative.
    if (const ObjectRef* object = getIf<ObjectRef>()) {
        // Named first: typeid of the dereference itself would call operator* inside typeid.
        const Object& held = **object;
        return typeid(held);
    }
    return visit([](const auto& held) -> std::type_index { return typeid(held); });
}

DeferredText::~DeferredText() {
    if (QString* const text = made.load(std::memory_order_acquire)) {
        text->~QString();
        freeRecordMemory(text, sizeof(QString));
    }
}

const QString& DeferredText::make() const {
    void* const memory = allocateRecordMemory(sizeof(QString));
    QString* ours = nullptr;
    try {
        ours = new (memory) QString(reinterpret_cast<const QChar*>(units()), unitCount);
    } catch (...) {
        freeRecordMemory(memory, sizeof(QString));
        throw;
    }
    QString* kept = nullptr;
    // kept starts null, so the exchange succeeds only when nothing is published yet; on failure it
    // loads the published QString into kept, and every racing caller returns that one.
    if (made.compare_exchange_strong(kept, ours, std::memory_order_acq_rel,
                                     std::memory_order_acquire)) {
        return *ours;
    }
    // Another thread's is kept.
    ours->~QString();
    freeRecordMemory(ours, sizeof(QString));
    return *kept;
}

bool operator==(const Value& a, const Value& b) {
    if (a.comparedKind() != b.comparedKind()) {
        return sameNumber(a, b);
    }
    if (a.isShared() && a.payload_.shared == b.payload_.shared) {
        return true;
    }
    return a.visit([&b](const auto& left) {
        using Held = std::decay_t<decltype(left)>;
        // Reading b as a's type is valid because their compared kinds matched above.
        const Held& right = b.held<Held>();
        if constexpr (std::is_same_v<Held, double>) {
            return sameDouble(left, right);
        } else if constexpr (std::is_same_v<Held, std::monostate>) {
            return true;
        } else {
            // Shared pointers compare by identity, scalars by value.
            return left == right;
        }
    });
}

std::size_t hashValue(const Value& value) {
    // An integral double hashes as the integer it equals.
    if (const double* number = value.getIf<double>()) {
        // Must agree with ==: 2.0 equals 2, so it hashes as Value(2), while 2.5 goes on to
        // hashDouble.
        if (const std::optional<std::int64_t> integer = exactInteger(*number)) {
            return hashValue(Value(*integer));
        }
    }
    const std::size_t kind = value.comparedKind() * 0x9e3779b97f4a7c15ull;
    return kind ^ value.visit([](const auto& held) -> std::size_t {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>) {
            return 0;
        } else if constexpr (std::is_same_v<Held, double>) {
            return hashDouble(held);
        } else if constexpr (std::is_same_v<Held, QString>) {
            return qHash(held);
        } else if constexpr (std::is_base_of_v<DateTime, Held>) {
            // DateTime and every type derived from it hash their microseconds and zone flag.
            return std::hash<std::int64_t>{}(held.microsecondsSinceEpoch) ^ (held.isUtc ? 1u : 0u);
        } else if constexpr (std::is_same_v<Held, BigInt>) {
            return std::hash<std::string>{}(held.get_str(16));
        } else {
            return std::hash<Held>{}(held);
        }
    });
}

// Takes values that nest lists and maps apart one level at a time, children before their
// container goes, so that destroying a deeply nested value does not recurse once per level.
struct NestedValues {
    // Values are taken from the back of the worklist. Each popped value first hands over its
    // children, so when it is destroyed at the end of the iteration its list or map is already
    // empty. A chain nested 100000 levels deep thus takes one iteration per level and no deeper
    // stack.
    static void release(std::vector<Value> pending) {
        while (!pending.empty()) {
            Value value = std::move(pending.back());
            pending.pop_back();
            takeChildrenOfLastOwner(value, pending);
        }
    }

    static void takeEntries(Map& map, std::vector<Value>& pending) {
        std::ranges::move(map.values_, std::back_inserter(pending));
        map.values_.clear();
        // Keys that other maps share stay with them. The last holder may take them apart: a
        // map made them, not const.
        if (map.keys_ != nullptr && map.keys_.use_count() == 1) {
            takeKeys(const_cast<MapKeys&>(*map.keys_), pending);
        }
        map.keys_.reset();
    }

    static void takeKeys(MapKeys& keys, std::vector<Value>& pending) {
        // The index holds copies of the keys: they must not outlive the keys' own.
        keys.index_.reset();
        std::ranges::move(keys.keys_, std::back_inserter(pending));
        keys.keys_.clear();
    }

    // A list or map that others still share keeps its children.
    static void takeChildrenOfLastOwner(const Value& value, std::vector<Value>& pending) {
        // A block still owned by another Value keeps its children; the use_count checks below also
        // keep those held by other shared pointers.
        if (value.isShared() &&
            value.payload_.shared->owners.load(std::memory_order_acquire) != 1) {
            return;
        }
        if (const ListRef* list = value.getIf<ListRef>();
            list != nullptr && list->use_count() == 1) {
            // Only a list of values holds lists and maps.
            if (auto* const items = std::get_if<List::Values>(&(*list)->elements_)) {
                std::ranges::move(*items, std::back_inserter(pending));
                items->clear();
            }
        } else if (const MapRef* map = value.getIf<MapRef>();
                   map != nullptr && map->use_count() == 1) {
            takeEntries(**map, pending);
        }
    }
};

List::~List() {
    auto* const items = std::get_if<Values>(&elements_);
    // A list of scalars only is destroyed as usual; the worklist is used only when some element is
    // a list or map.
    if (items != nullptr && std::ranges::any_of(*items, holdsListOrMap)) {
        NestedValues::release(std::move(*items));
    }
}

Map::~Map() {
    // Only the values are checked: nested keys are taken apart in the MapKeys destructor, run by
    // the last map holding them.
    if (std::ranges::any_of(values_, holdsListOrMap)) {
        std::vector<Value> pending;
        NestedValues::takeEntries(*this, pending);
        NestedValues::release(std::move(pending));
    }
}

MapKeys::MapKeys(Maker, const MapKeys& other) : keys_(other.keys_) {
    if (other.index_) {
        index_ = std::make_unique<std::unordered_map<Value, std::size_t, ValueHash>>(*other.index_);
    }
}

MapKeys::~MapKeys() {
    if (std::ranges::any_of(keys_, holdsListOrMap)) {
        std::vector<Value> pending;
        NestedValues::takeKeys(*this, pending);
        NestedValues::release(std::move(pending));
    }
}

std::ptrdiff_t MapKeys::indexOf(const Value& key) const {
    // Both paths compare with Value's ==, so a key stored as 1.0 is found by 1; -1 means absent.
    if (index_) {
        const auto found = index_->find(key);
        return found == index_->end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
    }
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

void MapKeys::add(Value key) {
    keys_.push_back(std::move(key));
    // Memory that runs out for the index leaves the keys as they were.
    try {
        // Once the index exists, each new key adds one entry; the index is first built when the
        // 17th key arrives, over all 17 keys with room for 34.
        if (index_) {
            index_->emplace(keys_.back(), keys_.size() - 1);
        } else if (keys_.size() > kLinearSearchLimit) {
            auto index = std::make_unique<std::unordered_map<Value, std::size_t, ValueHash>>();
            index->reserve(keys_.size() * 2);
            for (std::size_t i = 0; i < keys_.size(); ++i) {
                index->emplace(keys_[i], i);
            }
            index_ = std::move(index);
        }
    } catch (...) {
        // An index build that throws leaves index_ unset, so popping the key restores the keys as
        // they were.
        keys_.pop_back();
        throw;
    }
}

Map::Map(std::shared_ptr<const MapKeys> keys, Values values)
    : keys_(std::move(keys)), values_(std::move(values)) {
    const std::size_t keyCount = keys_ == nullptr ? 0 : keys_->size();
    // Null keys stand for an empty map; for example, 2 keys with 3 values throws invalid_argument.
    if (keyCount != values_.size()) {
        throw std::invalid_argument("A map needs one value per key: " + std::to_string(keyCount) +
                                    " keys, " + std::to_string(values_.size()) + " values.");
    }
    // The caller may hold the same keys elsewhere, so they are marked shared, and the first new
    // key copies them through ownKeys.
    if (keys_ != nullptr) {
        keys_->markShared();
    }
}

Map::Map(const Map& other) : keys_(other.keys_), values_(other.values_) {
    if (keys_ != nullptr) {
        // Both maps now share the keys; whichever adds a key first copies them in ownKeys.
        keys_->markShared();
    }
}

Map& Map::operator=(const Map& other) {
    if (this != &other) {
        Map copy(other);
        *this = std::move(copy);
    }
    return *this;
}

MapRef Map::make(std::initializer_list<Entry> entries) {
    auto map = std::allocate_shared<Map>(RecordAllocator<Map>());
    map->reserve(entries.size());
    // set, not add: a key listed twice keeps its last value.
    for (const Entry& entry : entries) {
        map->set(entry.first, entry.second);
    }
    return map;
}

MapRef Map::make(std::shared_ptr<const MapKeys> keys, Values values) {
    return std::allocate_shared<Map>(RecordAllocator<Map>(), std::move(keys), std::move(values));
}

MapKeys& Map::ownKeys() {
    // Shared or absent keys are replaced by a private copy before any change, so other maps never
    // see this map's new keys.
    if (keys_ == nullptr || keys_->shared()) {
        std::shared_ptr<MapKeys> own = keys_ == nullptr
                                           ? std::make_shared<MapKeys>(MapKeys::Maker())
                                           : std::make_shared<MapKeys>(MapKeys::Maker(), *keys_);
        MapKeys& keys = *own;
        keys_ = std::move(own);
        return keys;
    }
    // Never shared, so made above by this map.
    return const_cast<MapKeys&>(*keys_);
}

void Map::set(Value key, Value value) {
    const std::ptrdiff_t existing = keys_ == nullptr ? -1 : keys_->indexOf(key);
    // An existing key changes only its value, so shared keys stay shared and are not copied.
    if (existing >= 0) {
        values_[static_cast<std::size_t>(existing)] = std::move(value);
        return;
    }
    addNew(std::move(key), std::move(value));
}

void Map::add(Value key, Value value) {
    // A second entry of a key would be written twice and read back as one.
    if (contains(key)) {
        throw std::invalid_argument("A map holds each key once: " + key.toString().toStdString() +
                                    " is in it already.");
    }
    addNew(std::move(key), std::move(value));
}

void Map::addNew(Value key, Value value) {
    // The value goes in first and is removed again if the key cannot be added, so keys and values
    // keep the same count.
    MapKeys& keys = ownKeys();
    values_.push_back(std::move(value));
    try {
        keys.add(std::move(key));
    } catch (...) {
        values_.pop_back();
        throw;
    }
}

const Value* Map::find(const Value& key) const {
    const std::ptrdiff_t position = keys_ == nullptr ? -1 : keys_->indexOf(key);
    return position < 0 ? nullptr : &values_[static_cast<std::size_t>(position)];
}

std::vector<Map::Entry> Map::entries() const {
    std::vector<Entry> entries;
    entries.reserve(size());
    for (const auto& [key, value] : *this) {
        entries.emplace_back(key, value);
    }
    return entries;
}

}  // namespace arvex
