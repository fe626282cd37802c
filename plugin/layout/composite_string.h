// A composite string: a text joined at every tick from several display fields, kept in a
// buffer that only ever grows.
//
// The buffers come from a BufferSource, the seam through which the layout gets and releases
// their memory; a source that has nothing to give makes the string leave out the piece that
// did not fit, for that rebuild only. The string owns its buffer and gives it back to its
// source when it is reset or destroyed.
//
// Threads: one thread at a time (the layout's). The text's address changes only inside Append.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dotmq::layout {

// Where composite buffers come from.
class BufferSource {
  public:
    // A zero-filled buffer of `bytes` bytes, or null when none can be had.
    virtual char* Allocate(size_t bytes) = 0;
    // Takes back a buffer that Allocate gave; null is ignored.
    virtual void Release(char* buffer) = 0;

  protected:
    ~BufferSource() = default;
};

// The process heap; never throws, answers null when the heap is exhausted.
BufferSource& HeapBuffers();

constexpr int32_t kMaxCompositeFields = 50;   // "string%ditem%d" keys per string
constexpr size_t kCompositeStartBytes = 20;   // a fresh string's buffer
constexpr size_t kCompositeGrowthSlack = 20;  // bytes a grown buffer has beyond the piece
// The longest text a composite string holds: fifty of the longest field texts. A string that
// takes in another composite string which takes it in again would otherwise grow at every tick.
constexpr size_t kCompositeTextLimit = 50 * 500;

class CompositeString {
  public:
    CompositeString() = default;
    ~CompositeString();
    CompositeString(const CompositeString&) = delete;
    CompositeString& operator=(const CompositeString&) = delete;

    // Releases the buffer, forgets the field numbers and takes a fresh buffer of
    // kCompositeStartBytes from `source` (none when the source has nothing).
    void Reset(BufferSource& source);
    // Gives the buffer back and forgets the field numbers.
    void Release();
    // Appends a field number; false, with nothing kept, once the string has its fifty.
    bool AddField(int32_t number);

    // Whether a text item of the string is left out when the field before it is empty; false
    // after Reset and Release.
    void SetSkipEmpty(bool on) { skipEmpty_ = on; }
    bool SkipsEmpty() const { return skipEmpty_; }

    // Makes the text empty.
    void Clear();
    // Appends `piece` (`length` characters). When the buffer is too small it is replaced by a
    // zero-filled one of capacity + length + kCompositeGrowthSlack bytes holding the text so
    // far; when no such buffer can be had, or the text would pass kCompositeTextLimit, the
    // piece is left out and false returned. `piece` must not point into this string's buffer.
    bool Append(const char* piece, size_t length);

    // The text, or the shared empty text while there is no buffer.
    const char* Text() const;
    size_t Capacity() const { return capacity_; }
    int32_t FieldCount() const { return fieldCount_; }
    int32_t Field(int32_t index) const { return fields_[index]; }

  private:
    // Replaces the buffer by one with room for `length` more bytes, as Append describes; false
    // when none can be had. Apart from Append so that its common path stays small.
    bool Grow(size_t length);

    BufferSource* source_ = nullptr;
    char* buffer_ = nullptr;
    size_t capacity_ = 0;  // bytes of buffer_, with room for the terminating zero
    size_t length_ = 0;
    int32_t fieldCount_ = 0;
    bool skipEmpty_ = false;
    int32_t fields_[kMaxCompositeFields] = {};
};

}  // namespace dotmq::layout
