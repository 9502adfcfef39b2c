/*
 * Builds the text of a JavaScript module from the list that gameControls() returns. One pass over
 * the list writes the named keys and a second the touch buttons, one object literal a line. The
 * controls' texts go through javaScriptString, which decodes UTF-8 a code point at a time and
 * escapes each, so malformed text throws and no module is returned.
 */
#include "tools/PageControls.h"

#include "core/controls/GameControls.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace zarvok::tools {

namespace {

std::string hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

std::string unicodeEscape(std::uint32_t unit) {
    return "\\u" + hex(unit, 4);
}

// The code point starting at text[at], moving at past it.
std::uint32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    const int trailing = lead < 0x80    ? 0
                         : lead >= 0xF0 ? 3
                         : lead >= 0xE0 ? 2
                         : lead >= 0xC0 ? 1
                                        : -1;
    // A continuation byte (0x80 to 0xBF) cannot lead, and a lead above 0xF4 could only give points
    // past U+10FFFF.
    if (trailing < 0 || lead > 0xF4) throw std::invalid_argument("not UTF-8: a stray byte");
    // The mask drops the length bits of the lead: for C3 A9 it is 0x1F, leaving 3, and the loop
    // then makes 3 << 6 | 0x29 = 0xE9.
    std::uint32_t point = trailing == 0 ? lead : lead & (0x3F >> trailing);
    for (int count = 0; count < trailing; ++count) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            throw std::invalid_argument("not UTF-8: a character cut short");
        point = point << 6 | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return point;
}

std::string escaped(std::uint32_t point) {
    // Must come before the printable range, which holds both characters and would pass them
    // through bare.
    if (point == '\'' || point == '\\') return std::string{'\\', char(point)};
    if (point >= 0x20 && point < 0x7F) return std::string(1, char(point));
    if (point < 0x10000) return unicodeEscape(point);
    const std::uint32_t above = point - 0x10000;
    return unicodeEscape(0xD800 + (above >> 10)) + unicodeEscape(0xDC00 + (above & 0x3FF));
}

// Empty text becomes a bare null, not an empty string literal.
std::string stringOrNull(std::string_view text) {
    return text.empty() ? "null" : javaScriptString(text);
}

const char* boolean(bool value) {
    return value ? "true" : "false";
}

std::string keyboardKeys() {
    std::string text = "export const keyboardKeys = [\n";
    for (const GameControl& control : gameControls()) {
        for (const std::string_view name : control.keyNames)
            text +=
                "  { key: " + javaScriptString(name) + ", vk: 0x" + hex(control.key, 2) + " },\n";
    }
    return text + "];\n";
}

std::string touchButton(const GameControl& control, const TouchButton& button) {
    return std::string("  { group: ") + javaScriptString(button.group) +
           ", className: " + stringOrNull(button.className) +
           ", label: " + javaScriptString(button.label) +
           ", name: " + javaScriptString(button.name) +
           ", editorLabel: " + stringOrNull(button.editorLabel) +
           ", vk: " + std::to_string(control.key) + ", hold: " + boolean(control.holds) +
           ", gameOnly: " + boolean(button.gameOnly) + " },\n";
}

std::string touchButtons() {
    std::string text = "export const touchButtons = [\n";
    for (const GameControl& control : gameControls())
        if (control.touch) text += touchButton(control, *control.touch);
    return text + "];\n";
}

} // namespace

std::string javaScriptString(std::string_view utf8) {
    std::string text = "'";
    // No step in the loop header: nextCodePoint moves at itself, by one to four bytes.
    for (std::size_t at = 0; at < utf8.size();) text += escaped(nextCodePoint(utf8, at));
    return text + "'";
}

std::string pageControlsModule() {
    return "// The game's controls as the page uses them (generated from core/controls; do not "
           "edit).\n" +
           keyboardKeys() + touchButtons();
}

} // namespace zarvok::tools
