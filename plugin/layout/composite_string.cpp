/*
 * Joins pieces of text into one zero-terminated buffer: Reset picks the source, then each rebuild
 * calls Clear and a run of Append, which calls Grow when room runs out. Clear keeps the capacity,
 * so later rebuilds of similar length allocate nothing.
 */
#include "plugin/layout/composite_string.h"

#include <cstring>
#include <new>

#include "plugin/player/display_fields.h"

namespace dotmq::layout {

namespace {

class Heap final : public BufferSource {
  public:
    // The trailing () zeroes the bytes, so Text reads as empty straight after Reset.
    char* Allocate(size_t bytes) override { return new (std::nothrow) char[bytes](); }
    void Release(char* buffer) override { delete[] buffer; }
};

}  // namespace

BufferSource& HeapBuffers() {
    static Heap heap;
    return heap;
}

CompositeString::~CompositeString() {
    Release();
}

void CompositeString::Release() {
    if (source_ != nullptr) {
        source_->Release(buffer_);
    }
    buffer_ = nullptr;
    capacity_ = 0;
    length_ = 0;
    fieldCount_ = 0;
    skipEmpty_ = false;
}

void CompositeString::Reset(BufferSource& source) {
    // Must precede the change of source_: the old buffer goes back to the source that gave it.
    Release();
    source_ = &source;
    buffer_ = source.Allocate(kCompositeStartBytes);
    capacity_ = buffer_ != nullptr ? kCompositeStartBytes : 0;
}

bool CompositeString::AddField(int32_t number) {
    if (fieldCount_ >= kMaxCompositeFields) {
        return false;
    }
    fields_[fieldCount_++] = number;
    return true;
}

void CompositeString::Clear() {
    length_ = 0;
    if (buffer_ != nullptr) {
        buffer_[0] = '\0';
    }
}

bool CompositeString::Append(const char* piece, size_t length) {
    if (length_ + length > kCompositeTextLimit) {
        return false;
    }
    // The 1 is the terminating zero: 15 characters plus 10 need 26 bytes, so a 20-byte buffer
    // grows to 20 + 10 + 20 = 50.
    if (length_ + length + 1 > capacity_ && !Grow(length)) {
        return false;
    }
    std::memcpy(buffer_ + length_, piece, length);
    length_ += length;
    buffer_[length_] = '\0';
    return true;
}

bool CompositeString::Grow(size_t length) {
    if (source_ == nullptr) {
        return false;
    }
    const size_t grown = capacity_ + length + kCompositeGrowthSlack;
    char* fresh = source_->Allocate(grown);
    // The old buffer is still held here, so a failure leaves the text intact.
    if (fresh == nullptr) {
        return false;
    }
    if (buffer_ != nullptr) {
        std::memcpy(fresh, buffer_, length_);
    }
    source_->Release(buffer_);
    buffer_ = fresh;
    capacity_ = grown;
    return true;
}

const char* CompositeString::Text() const {
    return buffer_ != nullptr ? buffer_ : player::EmptyFieldText();
}

}  // namespace dotmq::layout
