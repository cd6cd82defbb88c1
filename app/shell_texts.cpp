/*
 * Supplies the web address, from the environment or the build, and the refusal built around it.
 */
#include "app/shell_texts.h"

#include <cstdlib>

#ifndef QUENDAL_MAKER_WEB_ADDRESS
#define QUENDAL_MAKER_WEB_ADDRESS "www.vantrel.example"
#endif

namespace quendal::app {
namespace {

std::wstring Widen(const char* text) {
    // The address is plain ASCII; anything else is dropped rather than shown garbled.
    std::wstring out;
    for (const char* p = text; *p; ++p) {
        // Where char is signed, byte 0xC3 would be negative and pass the test; cast, it is 195 and
        // dropped.
        if (static_cast<unsigned char>(*p) < 0x80) out += wchar_t(*p);
    }
    return out;
}

}  // namespace

std::wstring MakerWebAddress() {
    const char* env = std::getenv("QUENDAL_MAKER_WEB_ADDRESS");
    // A variable set but empty counts as unset, so the build's default is used.
    if (env && env[0]) return Widen(env);
    return Widen(QUENDAL_MAKER_WEB_ADDRESS);
}

std::wstring RefusalText(std::wstring_view webAddress) {
    std::wstring text =
        L"Vantrel Texas Hold 'Em only supports devices with 240 x 320 screen resolution. ";
    text += webAddress;
    text += L".";
    return text;
}

}  // namespace quendal::app
