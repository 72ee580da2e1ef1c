// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

namespace orvane {

// A list with value semantics whose storage is shared between copies in fixed-size chunks.
// Copying costs one pointer per chunk; changing an entry copies only the chunk that holds it, and
// appending copies at most the last chunk. The store copies the whole state before every change
// and the history grows for years, so this keeps that copy (and the destruction of the replaced
// state) independent of the history's length.
//
// Chunks are shared without locks: the store and everything that copies its state run on the
// main thread only.
template <class T, std::size_t chunkSize = 512>
class SharedList {
    static_assert((chunkSize & (chunkSize - 1)) == 0, "chunk size must be a power of two");
    using Chunk = std::vector<T>;

  public:
    using value_type = T;
    using size_type = std::size_t;

    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const T& operator*() const { return (*list_)[index_]; }
        const T* operator->() const { return &(*list_)[index_]; }
        const T& operator[](difference_type n) const { return (*list_)[index_ + n]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            auto old = *this;
            ++index_;
            return old;
        }
        const_iterator& operator--() {
            --index_;
            return *this;
        }
        const_iterator operator--(int) {
            auto old = *this;
            --index_;
            return old;
        }
        const_iterator& operator+=(difference_type n) {
            index_ += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            index_ -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.index_ == b.index_;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.index_ <=> b.index_;
        }

      private:
        friend class SharedList;
        const_iterator(const SharedList* list, std::size_t index) : list_(list), index_(index) {}
        const SharedList* list_ = nullptr;
        std::size_t index_ = 0;
    };

    SharedList() = default;
    SharedList(std::initializer_list<T> values) { append(values.begin(), values.end()); }
    explicit SharedList(const std::vector<T>& values) { append(values.begin(), values.end()); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    const T& operator[](std::size_t i) const { return (*chunks_[i / chunkSize])[i % chunkSize]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size_); }

    // Calls f(const T&) for every entry in order; faster than indexing for whole-list walks.
    template <class F>
    void forEach(F&& f) const {
        for (const auto& chunk : chunks_) {
            for (const T& value : *chunk)
                f(value);
        }
    }

    // The entry at i, writable; the chunk holding it is copied first when another list shares it.
    T& mutableAt(std::size_t i) { return (*ownChunk(i / chunkSize))[i % chunkSize]; }

    void push_back(T value) {
        if (size_ % chunkSize == 0) {
            auto chunk = std::make_shared<Chunk>();
            chunk->reserve(chunkSize);
            chunks_.push_back(std::move(chunk));
        }
        ownChunk(chunks_.size() - 1)->push_back(std::move(value));
        ++size_;
    }

    template <class It>
    void append(It first, It last) {
        for (; first != last; ++first)
            push_back(*first);
    }

    void clear() {
        chunks_.clear();
        size_ = 0;
    }

    // Removes every entry for which pred(const T&) holds. Chunks before the first removed entry
    // stay shared; the rest are rebuilt, so removing recent entries is cheap.
    template <class Pred>
    std::size_t eraseIf(Pred pred) {
        std::size_t first = 0;
        while (first < size_ && !pred((*this)[first]))
            ++first;
        if (first == size_)
            return 0;

        SharedList rebuilt;
        const std::size_t keptChunks = first / chunkSize;
        rebuilt.chunks_.assign(chunks_.begin(), chunks_.begin() + keptChunks);
        rebuilt.size_ = keptChunks * chunkSize;
        for (std::size_t i = keptChunks * chunkSize; i < size_; ++i) {
            if (i < first || !pred((*this)[i]))
                rebuilt.push_back((*this)[i]);
        }
        const std::size_t removed = size_ - rebuilt.size_;
        *this = std::move(rebuilt);
        return removed;
    }

    std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }

    friend bool operator==(const SharedList& a, const SharedList& b) {
        if (a.size_ != b.size_)
            return false;
        for (std::size_t c = 0; c < a.chunks_.size(); ++c) {
            if (a.chunks_[c] != b.chunks_[c] && *a.chunks_[c] != *b.chunks_[c])
                return false;
        }
        return true;
    }

  private:
    const std::shared_ptr<Chunk>& ownChunk(std::size_t c) {
        if (chunks_[c].use_count() > 1) {
            auto copy = std::make_shared<Chunk>();
            copy->reserve(chunkSize);
            copy->assign(chunks_[c]->begin(), chunks_[c]->end());
            chunks_[c] = std::move(copy);
        }
        return chunks_[c];
    }

    std::vector<std::shared_ptr<Chunk>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace orvane
