#pragma once

// An ordered map kept as a skip list of at most 12 levels: the core of a box's index.
// Not synchronised; every call comes from the engine's event loop.

#include "index/key_order.h"
#include "memory/record_memory.h"

#include <array>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <ranges>
#include <type_traits>
#include <utility>

namespace arvex {

// The nodes keep a copy of their keys.
struct KeyInNode {};

// `Compare` is called as (searched key, key of a node in the list); only its sign is used.
// `KeyOfValue`, unless it is KeyInNode, gives a value's key (a const K& that lives as long as
// the value and never changes), and the nodes keep no key of their own: an index whose values
// carry their keys holds each key once.
template <class K, class V, class Compare = KeyComparator, class KeyOfValue = KeyInNode>
class IndexableSkipList {
    static constexpr bool keyInNode = std::is_same_v<KeyOfValue, KeyInNode>;
    struct NoKey {};
    using StoredKey = std::conditional_t<keyInNode, K, NoKey>;

  public:
    static constexpr int maxLevels = 12;

    // One entry. Its level (number of links minus one) is fixed when the node is made. The links
    // lie right behind the node, in the same allocation.
    class Node {
      public:
        const K& key() const {
            if constexpr (keyInNode) {
                return key_;
            } else {
                return KeyOfValue{}(value_);
            }
        }
        const V& value() const { return value_; }
        // The next node in key order, or nullptr after the last.
        const Node* next() const { return links()[0]; }

      private:
        friend class IndexableSkipList;

        Node(K key, V value, int level)
            : key_(stored(std::move(key))), value_(std::move(value)), level_(level) {}

        static StoredKey stored(K key) {
            if constexpr (keyInNode) {
                return key;
            } else {
                return NoKey{};
            }
        }

        // The links lie right behind the node; not keeping a pointer to them keeps most nodes
        // in a smaller block.
        Node** links() const {
            auto* const end = reinterpret_cast<std::byte*>(const_cast<Node*>(this)) + sizeof(Node);
            return std::launder(reinterpret_cast<Node**>(end));
        }

        // The bytes of a node and its level + 1 links.
        static std::size_t allocationBytes(int level) {
            return sizeof(Node) + (static_cast<std::size_t>(level) + 1) * sizeof(Node*);
        }

        // One allocation in record memory for the node and its level + 1 empty links.
        static Node* create(K key, V value, int level) {
            static_assert(alignof(Node) <= alignof(std::max_align_t));
            const std::size_t bytes = allocationBytes(level);
            void* memory = allocateRecordMemory(bytes);
            auto* const links =
                reinterpret_cast<Node**>(static_cast<std::byte*>(memory) + sizeof(Node));
            std::uninitialized_fill_n(links, static_cast<std::size_t>(level) + 1, nullptr);
            try {
                return new (memory) Node(std::move(key), std::move(value), level);
            } catch (...) {
                freeRecordMemory(memory, bytes);
                throw;
            }
        }

        static void destroy(Node* node) {
            const std::size_t bytes = allocationBytes(node->level_);
            node->~Node();
            freeRecordMemory(node, bytes);
        }

        struct Deleter {
            void operator()(Node* node) const { destroy(node); }
        };

        [[no_unique_address]] StoredKey key_;
        V value_;
        int level_;
    };

  private:
    // Walks level 0 from the first node; a null node is the end.
    class ValueIterator {
      public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::forward_iterator_tag;
        using value_type = V;
        using difference_type = std::ptrdiff_t;
        using pointer = const V*;
        using reference = const V&;

        ValueIterator() = default;

        const V& operator*() const { return node_->value_; }
        const V* operator->() const { return &node_->value_; }
        ValueIterator& operator++() {
            node_ = node_->links()[0];
            return *this;
        }
        ValueIterator operator++(int) {
            ValueIterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const ValueIterator&, const ValueIterator&) = default;

      private:
        friend class IndexableSkipList;
        explicit ValueIterator(const Node* node) : node_(node) {}

        const Node* node_ = nullptr;
    };

    // A view of the live list: each iteration reads the list as it is then.
    class ValueIterable : public std::ranges::view_interface<ValueIterable> {
      public:
        ValueIterator begin() const { return ValueIterator(list_->head_[0]); }
        ValueIterator end() const { return ValueIterator(); }

      private:
        friend class IndexableSkipList;
        explicit ValueIterable(const IndexableSkipList& list) : list_(&list) {}

        const IndexableSkipList* list_;
    };

  public:
    // Yields 0 or 1 with equal chance; asked only when an insert adds a key.
    using BitSource = std::function<int()>;

    // Level draws from a pseudo-random generator with a non-deterministic seed.
    IndexableSkipList() : IndexableSkipList(fairBits()) {}
    explicit IndexableSkipList(BitSource levelRandom) : levelRandom_(std::move(levelRandom)) {}

    // Nodes are owned through raw links, so the list is neither copied nor moved.
    IndexableSkipList(const IndexableSkipList&) = delete;
    IndexableSkipList& operator=(const IndexableSkipList&) = delete;

    ~IndexableSkipList() {
        for (Node* node = head_[0]; node != nullptr;) {
            Node* next = node->links()[0];
            Node::destroy(node);
            node = next;
        }
    }

    // The node whose key compares equal to `key`, or nullptr. Valid until that key is removed.
    const Node* getNode(const K& key) const {
        return matching(successor(precedingNodes(key)[0], 0), key);
    }

    // The node of the smallest key after `key`, or nullptr; `key` need not be in the list.
    const Node* firstNodeAfter(const K& key) const {
        const Node* const candidate = successor(precedingNodes(key)[0], 0);
        return candidate != nullptr && compare_(key, candidate->key()) == 0 ? candidate->next()
                                                                            : candidate;
    }

    // Returns the key's previous value, or nullopt when the key is new. A replacement keeps the
    // node, its place and its level.
    std::optional<V> insert(K key, V value) {
        // A key after the last one, as when keys come in ascending order, is new, and the last
        // node of each level precedes it: no search.
        const bool appends = tail_[0] == nullptr || compare_(key, tail_[0]->key()) > 0;
        const std::array<Node*, maxLevels> preceding = appends ? tail_ : precedingNodes(key);
        if (!appends) {
            if (Node* existing = matching(successor(preceding[0], 0), key)) {
                return std::exchange(existing->value_, std::move(value));
            }
        }
        int level = drawLevel();
        if (level >= levelCount_) {
            level = levelCount_;
            ++levelCount_;
        }
        // Owned by the list from here on; freed by remove or the destructor.
        Node* node = Node::create(std::move(key), std::move(value), level);
        for (int l = level; l >= 0; --l) {
            Node*& before = link(preceding[l], l);
            node->links()[l] = before;
            before = node;
            if (node->links()[l] == nullptr) {
                tail_[l] = node;
            }
        }
        ++length_;
        return std::nullopt;
    }

    // Returns the removed value, or nullopt when the key is absent (then nothing changes).
    std::optional<V> remove(const K& key) {
        const std::array<Node*, maxLevels> preceding = precedingNodes(key);
        const std::unique_ptr<Node, typename Node::Deleter> removed(
            matching(successor(preceding[0], 0), key));
        if (!removed) {
            return std::nullopt;
        }
        for (int l = removed->level_; l >= 0; --l) {
            link(preceding[l], l) = removed->links()[l];
            if (tail_[l] == removed.get()) {
                tail_[l] = preceding[l];
            }
        }
        // At most one level goes per removal, even when lower levels became empty too.
        if (removed->level_ == levelCount_ - 1 && levelCount_ > 1 &&
            head_[removed->level_] == nullptr) {
            --levelCount_;
        }
        --length_;
        return std::move(removed->value_);
    }

    // The values in ascending key order, read from the list when iterated.
    ValueIterable values() const { return ValueIterable(*this); }
    // The node of the smallest key, or nullptr when the list is empty.
    const Node* firstNode() const { return head_[0]; }

    std::size_t length() const { return length_; }
    int levelCount() const { return levelCount_; }

  private:
    static BitSource fairBits() {
        return
            [generator = std::mt19937(std::random_device()()),
             bit = std::uniform_int_distribution<int>(0, 1)]() mutable { return bit(generator); };
    }

    // Each further level has probability 1/2. The draw comes before the cap test, so a node
    // that reaches the top level has used one more draw.
    int drawLevel() {
        int level = 0;
        while (levelRandom_() == 0 && level < maxLevels - 1) {
            ++level;
        }
        return level;
    }

    // On each level in use, the last node whose key comes before `key`; nullptr is the head.
    std::array<Node*, maxLevels> precedingNodes(const K& key) const {
        std::array<Node*, maxLevels> preceding{};
        Node* current = nullptr;
        for (int level = levelCount_ - 1; level >= 0; --level) {
            for (Node* next = successor(current, level);
                 next != nullptr && compare_(key, next->key()) > 0;
                 next = successor(current, level)) {
                current = next;
            }
            preceding[level] = current;
        }
        return preceding;
    }

    Node* successor(const Node* node, int level) const {
        return node != nullptr ? node->links()[level] : head_[level];
    }

    Node*& link(Node* node, int level) {
        return node != nullptr ? node->links()[level] : head_[level];
    }

    Node* matching(Node* candidate, const K& key) const {
        return candidate != nullptr && compare_(key, candidate->key()) == 0 ? candidate : nullptr;
    }

    // The head node's links; the head holds no key and no value.
    std::array<Node*, maxLevels> head_{};
    // The last node of each level; nullptr while the level is empty.
    std::array<Node*, maxLevels> tail_{};
    int levelCount_ = 1;
    std::size_t length_ = 0;
    BitSource levelRandom_;
    [[no_unique_address]] Compare compare_;
};

}  // namespace arvex
