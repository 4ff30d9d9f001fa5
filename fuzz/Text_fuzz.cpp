// Feeds arbitrary markup to a text graphic's rich text, with styles of its own and styles read
// from the input. The input is style lines ("tag field=value ...", a value read as true/false,
// a whole number, a decimal number or else as text), a zero byte, then the rich text; without
// a zero byte all of it is rich text. Every input lays out and draws within the picture bounds,
// leaves no tagged span in the shown text, and switches back to plain text cleanly.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "HeadlessEngine.h"
#include "kestrune/engine/graphics/Text.h"
#include "kestrune/platform/display/TextFormat.h"
#include "kestrune/platform/runtime/Record.h"

namespace {

using kestrune::graphics::Text;
using platform::Record;
using platform::RecordValue;

RecordValue valueOf(const std::string& v) {
    if (v == "true" || v == "false") return v == "true";
    if (v.empty()) return v;
    char* end = nullptr;
    const long whole = std::strtol(v.c_str(), &end, 10);
    if (*end == '\0' && whole >= INT32_MIN && whole <= INT32_MAX) return int32_t(whole);
    const double number = std::strtod(v.c_str(), &end);
    if (*end == '\0') return number;
    return v;
}

// One style per line: the tag, then space-separated field=value pairs.
void addStyles(Text& text, std::string_view lines) {
    while (!lines.empty()) {
        const size_t eol = lines.find('\n');
        std::string_view line = lines.substr(0, eol);
        lines.remove_prefix(eol == std::string_view::npos ? lines.size() : eol + 1);
        const size_t tagEnd = line.find(' ');
        const std::string tag(line.substr(0, tagEnd));
        Record record;
        while (tagEnd != std::string_view::npos && !line.empty()) {
            line.remove_prefix(std::min(line.find(' '), line.size()));
            while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
            const std::string_view pair = line.substr(0, line.find(' '));
            if (pair.empty()) break;
            const size_t eq = pair.find('=');
            if (eq == std::string_view::npos) break;
            record.set(std::string(pair.substr(0, eq)), valueOf(std::string(pair.substr(eq + 1))));
            line.remove_prefix(pair.size());
        }
        try {
            text.addStyle(tag, record);
        } catch (const std::invalid_argument&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::HeadlessEngine::start(kestrune::RenderMode::BUFFER);
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string_view styles;
    if (const size_t zero = in.find('\0'); zero != std::string_view::npos) {
        styles = in.substr(0, zero);
        in.remove_prefix(zero + 1);
    }

    kestrune::graphics::TextOptions options;
    options.wordWrap = true;
    options.size = 8;
    Text text("", 0, 0, 160, 0, &options);
    platform::TextFormat bold, big, red, wide;
    bold.bold = true;
    big.size = 32;
    red.color = 0xFF0000;
    red.underline = true;
    wide.letterSpacing = 4;
    wide.italic = true;
    wide.align = platform::TextFormatAlign::RIGHT;
    text.addStyle("b", bold);
    text.addStyle("big", big);
    text.addStyle("red", red);
    text.addStyle("wide", wide);
    addStyles(text, styles);

    text.set_richText(std::string(in));
    if (Text::findTag(text.get_text())) std::abort();
    if (text.get_width() > Text::kMaxSide || text.get_height() > Text::kMaxSide) std::abort();
    text.set_richText(std::nullopt);
    text.destroy();
    return 0;
}
