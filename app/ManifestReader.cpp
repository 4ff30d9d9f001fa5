/*
 * Reads the manifest's compact text format and hands its entries to a callback.
 * ManifestReader::parse runs a recursive Parser over the whole input and yields a tree of values;
 * ManifestReader::read then checks each entry of that tree and passes on its id, path and type.
 * Texts are kept once in the document's texts, and values and field names refer to them by index.
 * A fault throws std::runtime_error with a position or an entry number.
 */
#include "kestrune/app/ManifestReader.h"

#include <stdexcept>

namespace {

class Parser {
public:
    Parser(std::string_view in, ManifestDocument& doc) : in_(in), doc_(doc) {}

    // Reads one element at pos_ and leaves pos_ just behind it. The input "aoy2:idy1:xy4:pathR1gh"
    // gives a list with one record: the texts are "id", "x" and "path", and R1 makes the path "x"
    // as well.
    ManifestValue value(int depth) {
        if (pos_ >= in_.size()) fail("Unexpected end of input");
        const std::size_t start = pos_;
        ManifestValue v;
        switch (in_[pos_]) {
            case 'n':
                ++pos_;
                return v;
            case 'z':
                ++pos_;
                v.kind = ManifestValue::Kind::Int;
                return v;
            case 'i':
                ++pos_;
                v.kind = ManifestValue::Kind::Int;
                v.number = integer(start);
                return v;
            case 'y':
                v.kind = ManifestValue::Kind::Text;
                v.text = text();
                return v;
            case 'R':
                v.kind = ManifestValue::Kind::Text;
                v.text = reference();
                return v;
            case 'a':
                enter(depth);
                v.kind = ManifestValue::Kind::List;
                while (true) {
                    // Checked before each look at in_[pos_], so a list that is never closed ends
                    // in a fault and not in a read past the input.
                    if (pos_ >= in_.size()) fail("Unexpected end of input");
                    if (in_[pos_] == 'h') break;
                    v.items.push_back(value(depth + 1));
                }
                ++pos_;
                return v;
            case 'o':
                enter(depth);
                v.kind = ManifestValue::Kind::Record;
                while (true) {
                    if (pos_ >= in_.size()) fail("Unexpected end of input");
                    if (in_[pos_] == 'g') break;
                    // Name and value are added in pairs, so names[i] belongs to items[i]; field
                    // relies on this.
                    v.names.push_back(fieldName());
                    v.items.push_back(value(depth + 1));
                }
                ++pos_;
                return v;
            default:
                fail("Invalid char " + describe(in_[pos_]));
        }
    }

    // Blanks are accepted here, after the root value, so a final newline does no harm; between
    // elements they are invalid characters.
    void end() {
        while (pos_ < in_.size() &&
               (in_[pos_] == ' ' || in_[pos_] == '\t' || in_[pos_] == '\r' || in_[pos_] == '\n')) {
            ++pos_;
        }
        if (pos_ < in_.size()) fail("Invalid char " + describe(in_[pos_]));
    }

private:
    [[noreturn]] void fail(const std::string& what) const { failAt(what, pos_); }
    [[noreturn]] static void failAt(const std::string& what, std::size_t at) {
        throw std::runtime_error(what + " at position " + std::to_string(at));
    }

    static std::string describe(char c) {
        unsigned char u = static_cast<unsigned char>(c);
        // Printable characters are quoted and the rest shown in hex, so a space reads 0x20 and a
        // newline 0x0A. The unsigned value keeps bytes from 0x80 up from becoming negative
        // indexes.
        if (u >= 0x21 && u < 0x7F) return std::string("\"") + c + "\"";
        const char* hex = "0123456789ABCDEF";
        return std::string("0x") + hex[u >> 4] + hex[u & 15];
    }

    void enter(int depth) {
        // The root has depth 0. The limit bounds the recursion of value, and with it the stack
        // that a deeply nested input can use.
        if (depth >= ManifestReader::kMaxDepth) fail("Nesting too deep");
        ++pos_;
    }

    // Decimal digits, at least one, whose value is at most limit; a fault is reported at the
    // element that the digits belong to.
    uint64_t digits(uint64_t limit, const char* what, std::size_t element) {
        const std::size_t first = pos_;
        uint64_t n = 0;
        while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') {
            n = n * 10 + uint64_t(in_[pos_] - '0');
            // Tested after each digit, so n is at most limit before it is multiplied again; even
            // with UINT32_MAX as the limit the product fits in 64 bits.
            if (n > limit) failAt(std::string("Invalid ") + what, element);
            ++pos_;
        }
        if (pos_ == first) failAt(std::string("Invalid ") + what, element);
        return n;
    }

    int32_t integer(std::size_t start) {
        bool negative = false;
        if (pos_ < in_.size() && (in_[pos_] == '-' || in_[pos_] == '+')) {
            negative = in_[pos_] == '-';
            ++pos_;
        }
        // The negative side reaches one further: -2147483648 is accepted, while 2147483648 is out
        // of range.
        uint64_t limit = negative ? uint64_t(INT32_MAX) + 1 : uint64_t(INT32_MAX);
        const std::size_t digitsAt = pos_;
        uint64_t n = 0;
        while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') {
            n = n * 10 + uint64_t(in_[pos_] - '0');
            if (n > limit) failAt("Integer out of range", start);
            ++pos_;
        }
        if (pos_ == digitsAt) failAt("Invalid integer", start);
        // Negated in 64 bits, because 2147483648 itself does not fit in an int32_t.
        return negative ? int32_t(-int64_t(n)) : int32_t(n);
    }

    uint32_t fieldName() {
        if (pos_ < in_.size() && in_[pos_] == 'y') return text();
        if (pos_ < in_.size() && in_[pos_] == 'R') return reference();
        if (pos_ >= in_.size()) fail("Unexpected end of input");
        fail("Invalid field name " + describe(in_[pos_]));
    }

    // Counts from 0 over the texts read so far, field names included. A reference adds no text of
    // its own, and one that points ahead is refused.
    uint32_t reference() {
        const std::size_t start = pos_;
        ++pos_;
        uint64_t index = digits(UINT32_MAX, "text reference", start);
        if (index >= doc_.texts.size()) failAt("Invalid text reference", start);
        return uint32_t(index);
    }

    uint32_t text() {
        const std::size_t start = pos_;
        ++pos_;
        // The length counts the encoded characters: "y7:a%20b.c" takes seven characters and yields
        // the five bytes "a b.c".
        uint64_t len = digits(in_.size(), "text length", start);
        if (pos_ >= in_.size() || in_[pos_] != ':') failAt("Invalid text length", start);
        ++pos_;
        // Compared by subtraction, which cannot wrap because pos_ is at most the input's size
        // here.
        if (len > in_.size() - pos_) failAt("Invalid text length", start);
        std::string decoded = urlDecode(in_.substr(pos_, std::size_t(len)), pos_);
        pos_ += std::size_t(len);
        checkUtf8(decoded, start);
        // Added even when an equal text exists, since later references depend on the position of
        // each text.
        doc_.texts.push_back(std::move(decoded));
        return uint32_t(doc_.texts.size() - 1);
    }

    static int hexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Percent escapes become bytes; every other character, '+' too, stands for itself.
    static std::string urlDecode(std::string_view s, std::size_t at) {
        std::string out;
        out.reserve(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
            char c = s[i];
            // Kept before i moves on, so a fault in an escape is reported at its percent sign.
            const std::size_t here = at + i;
            if (c == '%') {
                // An escape needs the percent sign and two digits, so at least three characters
                // must be left.
                if (s.size() - i < 3) failAt("Invalid escape", here);
                int h = hexValue(s[i + 1]), l = hexValue(s[i + 2]);
                if (h < 0 || l < 0) failAt("Invalid escape", here);
                // For "%41" this is 4 * 16 + 1 = 65, the letter A; the loop's own step then passes
                // the last digit.
                c = char(h * 16 + l);
                i += 2;
            }
            // Tested after decoding, so both a raw zero byte and "%00" are refused.
            if (c == '\0') failAt("Invalid text", here);
            out.push_back(c);
        }
        return out;
    }

    // Runs on the decoded bytes, since escapes can form any byte. The lead byte gives the number n
    // of following bytes, each of which adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    static void checkUtf8(const std::string& s, std::size_t at) {
        std::size_t i = 0;
        while (i < s.size()) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            std::size_t n;
            uint32_t cp;
            if (c < 0x80) {
                ++i;
                continue;
            } else if (c >= 0xC2 && c <= 0xDF) {
                n = 1;
                cp = c & 0x1F;
            } else if (c >= 0xE0 && c <= 0xEF) {
                n = 2;
                cp = c & 0x0F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                n = 3;
                cp = c & 0x07;
            } else {
                failAt("Invalid UTF-8 in text", at);
            }
            if (n > s.size() - i - 1) failAt("Invalid UTF-8 in text", at);
            for (std::size_t k = 1; k <= n; ++k) {
                unsigned char cc = static_cast<unsigned char>(s[i + k]);
                if ((cc & 0xC0) != 0x80) failAt("Invalid UTF-8 in text", at);
                cp = cp << 6 | (cc & 0x3F);
            }
            // Two-byte forms need no test, because a lead byte from C2 up already gives at least
            // 0x80. E0 80 80 fails as overlong, ED A0 80 as the surrogate 0xD800, and F4 90 80 80
            // as 0x110000, which is above the last code point.
            bool overlong = (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000);
            if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                failAt("Invalid UTF-8 in text", at);
            i += n + 1;
        }
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    // Texts are written straight into the caller's document, which must outlive the parser.
    ManifestDocument& doc_;
};

// Compares the texts themselves, so a field name written as a reference is found too. The result
// points into record.items and is null when the field is absent.
const ManifestValue* field(const ManifestDocument& doc, const ManifestValue& record, std::string_view name) {
    const ManifestValue* found = nullptr;
    for (std::size_t i = 0; i < record.names.size(); ++i) {
        if (doc.texts[record.names[i]] == name) found = &record.items[i];  // a repeated field: the last wins
    }
    return found;
}

// The returned reference lives in doc.texts, so it is valid as long as the document is.
const std::string& textField(const ManifestDocument& doc, const ManifestValue& record, const char* name,
                             std::size_t index) {
    const ManifestValue* v = field(doc, record, name);
    std::string where = "manifest entry " + std::to_string(index);
    if (!v) throw std::runtime_error("No field \"" + std::string(name) + "\" in " + where);
    if (v->kind != ManifestValue::Kind::Text) {
        throw std::runtime_error("Field \"" + std::string(name) + "\" of " + where + " is not a text");
    }
    return doc.texts[v->text];
}

}  // namespace

ManifestDocument ManifestReader::parse(std::string_view input) {
    if (input.size() > kMaxBytes) throw std::runtime_error("Manifest too large");
    ManifestDocument doc;
    Parser p(input, doc);
    doc.root = p.value(0);
    // Without this call, anything after the root value would be ignored.
    p.end();
    return doc;
}

void ManifestReader::read(
    std::string_view input, const std::function<bool(const std::string& id)>& skip,
    const std::function<void(const std::string&, const std::string&, const std::string&)>& add) {
    // The whole input is parsed first, so a syntax fault throws before add has been called. A
    // faulty entry is found later, when the entries before it have already been passed on.
    ManifestDocument doc = parse(input);
    if (doc.root.kind != ManifestValue::Kind::List) throw std::runtime_error("Manifest is not a list");
    for (std::size_t i = 0; i < doc.root.items.size(); ++i) {
        const ManifestValue& record = doc.root.items[i];
        if (record.kind != ManifestValue::Kind::Record) {
            throw std::runtime_error("Manifest entry " + std::to_string(i) + " is not a record");
        }
        const std::string& id = textField(doc, record, "id", i);
        // Asked as soon as the id is known, so a skipped entry may lack a path or a type. An empty
        // skip function skips nothing.
        if (skip && skip(id)) continue;
        const std::string& path = textField(doc, record, "path", i);
        const std::string& type = textField(doc, record, "type", i);
        add(id, path, type);
    }
}
