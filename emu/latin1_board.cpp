#include "emu/latin1_board.h"

#include "plugin/display/character_set.h"

namespace dotmq::emu {

namespace {

constexpr uint8_t kFirstLatin1 = 0x80;
constexpr uint8_t kFirstPrintable = 0xA0;  // 0x80 to 0x9F: the C1 control codes
constexpr uint8_t kBlank = ' ';

}  // namespace

uint8_t Latin1BoardRomCode(uint8_t byte) {
    if (byte < kFirstLatin1) {
        return byte;
    }
    return byte < kFirstPrintable ? kBlank : FoldChar(CharacterSet::A00, byte);
}

}  // namespace dotmq::emu
