/*
 * Feeds short serialized texts to ManifestReader and compares the records it delivers, or the
 * exact message of the fault that stops it. ManifestReader::read asks a skip predicate about an id
 * and hands each remaining record to a callback; readAll gathers both outcomes in a Result for the
 * tests to compare. Tests that look at the parsed tree or the size limit call parse directly. The
 * last test sends records through ManifestWriter and back, which ties the two sides to one format.
 */
#include "kestrune/app/ManifestReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "kestrune/app/ManifestWriter.h"

namespace {

// The records that read hands over, as "id|path|type" lines, and the fault if one ends it.
struct Result {
    std::vector<std::string> records;
    // Empty when read ended without a std::runtime_error. Records can be filled even when this is
    // set, because those delivered before a fault are kept.
    std::string error;
};

// With no skipId the comparison is false for every id, the empty one included, so nothing is
// skipped.
Result readAll(std::string_view input, const std::optional<std::string>& skipId = std::nullopt) {
    Result r;
    try {
        ManifestReader::read(
            input, [&](const std::string& id) { return id == skipId; },
            [&](const std::string& id, const std::string& path, const std::string& type) {
                // No text in these tests contains a bar, so a joined line stands for exactly one
                // set of fields.
                r.records.push_back(id + "|" + path + "|" + type);
            });
    } catch (const std::runtime_error& e) {
        r.error = e.what();
    }
    return r;
}

// Here a opens the list and o a record, g closes the record and h the list. Each y text gets the
// next index: id is 0, a.png is 1, path is 2. R1 therefore repeats a.png as the path.
const char* kOneRecord = "aoy2:idy5:a.pngy4:pathR1y4:typey5:IMAGEgh";

}  // namespace

// Text indexes run on across records. In the two-record case b.txt becomes text 5, after id,
// a.png, path, type and IMAGE, so R2R5 reads as path and b.txt, and R3 as type.
TEST(ManifestReader, ReadsTheFormsAManifestUses) {
    struct Case {
        const char* name;
        // A text's length counts its encoded form: graphics%2Fbg1.png is given as 18, though it
        // decodes to 16 characters.
        std::string input;
        std::vector<std::string> records;
    } cases[] = {
        {"one record, path by reference", kOneRecord, {"a.png|a.png|IMAGE"}},
        {"references across records",
         "aoy2:idy5:a.pngy4:pathR1y4:typey5:IMAGEgoR0y5:b.txtR2R5R3y4:TEXTgh",
         {"a.png|a.png|IMAGE", "b.txt|b.txt|TEXT"}},
        {"url-encoded texts",
         "aoy2:idy18:graphics%2Fbg1.pngy4:pathy15:dir%20a+b%C3%A9y4:typey5:IMAGEgh",
         {"graphics/bg1.png|dir a+bé|IMAGE"}},
        {"a plus is a plus", "aoy2:idy7:a+b.pngy4:pathR1y4:typey5:IMAGEgh", {"a+b.png|a+b.png|IMAGE"}},
        {"fields in any order, extra fields of every form",
         "aoy4:typey4:TEXTy1:nny1:zzy1:ii-42y4:pathy1:py2:idy1:qy1:lanoghgh",
         {"q|p|TEXT"}},
        {"a repeated field: the last wins", "aoy2:idy1:xy4:pathy1:1R2y1:2y4:typey4:TEXTgh", {"x|2|TEXT"}},
        {"empty list", "ah", {}},
        {"empty texts", "aoy2:idy0:y4:pathR1y4:typey5:IMAGEgh", {"||IMAGE"}},
        {"trailing line end", std::string(kOneRecord) + "\r\n", {"a.png|a.png|IMAGE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result r = readAll(c.input);
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.records, c.records);
    }
}

// Each input breaks one rule; the reader names the fault and where it is.
TEST(ManifestReader, RefusesEveryOtherFormAndEveryBadLengthIndexOrDepth) {
    // The lists at positions 0 to 31 are accepted and the one at 32 is refused, so 32 levels may
    // be open. Forty are enough to meet the limit before the input runs out.
    std::string deepLists(40, 'a');
    struct Case {
        const char* name;
        std::string input;
        // Positions count bytes from 0. A bad length or bad UTF-8 is reported at the text's y, a
        // bad escape at its percent sign. Faults in a well-formed text, such as a missing field,
        // name the entry's index instead.
        const char* error;
    } cases[] = {
        {"empty input", "", "Unexpected end of input at position 0"},
        {"object by class name", "acy3:Foogh", "Invalid char \"c\" at position 1"},
        {"enum by name", "awy3:Fooy1:A:0h", "Invalid char \"w\" at position 1"},
        {"custom class", "aCy3:Foo0:gh", "Invalid char \"C\" at position 1"},
        {"object reference", "ar0h", "Invalid char \"r\" at position 1"},
        {"old-style string", "as4:abcdh", "Invalid char \"s\" at position 1"},
        {"float", "ad1.5h", "Invalid char \"d\" at position 1"},
        {"bytes", "as4:AAAAh", "Invalid char \"s\" at position 1"},
        {"null run", "au5h", "Invalid char \"u\" at position 1"},
        {"binary junk", std::string("a\x01h", 3), "Invalid char 0x01 at position 1"},
        {"text longer than the input", "ay99:abch", "Invalid text length at position 1"},
        {"text length without colon", "ay3abch", "Invalid text length at position 1"},
        {"text length without digits", "ay:h", "Invalid text length at position 1"},
        {"huge text length", "ay99999999999999999999999:h", "Invalid text length at position 1"},
        {"reference past the table", "ay1:aR1h", "Invalid text reference at position 5"},
        {"reference before any text", "aR0h", "Invalid text reference at position 1"},
        {"huge reference", "ay1:aR99999999999h", "Invalid text reference at position 5"},
        {"integer above 32 bits", "ai2147483648h", "Integer out of range at position 1"},
        {"integer below 32 bits", "ai-2147483649h", "Integer out of range at position 1"},
        {"integer without digits", "ai-h", "Invalid integer at position 1"},
        {"field name not a text", "aoi1y1:xgh", "Invalid field name \"i\" at position 2"},
        {"unclosed list", "aoy2:idy1:xg", "Unexpected end of input at position 12"},
        {"unclosed record", "aoy2:id", "Unexpected end of input at position 7"},
        {"record closed in the wrong place", "aoy2:idhg", "Invalid char \"h\" at position 7"},
        {"bad percent escape", "ay3:%zz", "Invalid escape at position 4"},
        {"cut percent escape", "ay2:a%h", "Invalid escape at position 5"},
        {"escaped NUL", "ay3:%00h", "Invalid text at position 4"},
        {"invalid UTF-8", "ay3:%FFh", "Invalid UTF-8 in text at position 1"},
        {"overlong UTF-8", "ay6:%C0%AFh", "Invalid UTF-8 in text at position 1"},
        {"UTF-16 surrogate", "ay9:%ED%A0%80h", "Invalid UTF-8 in text at position 1"},
        {"trailing data", std::string(kOneRecord) + "ah", "Invalid char \"a\" at position 41"},
        {"deep nesting", deepLists, "Nesting too deep at position 32"},
        {"not a list", "oy2:idy1:xg", "Manifest is not a list"},
        {"element not a record", "ay1:xh", "Manifest entry 0 is not a record"},
        {"no id", "aoy4:pathy1:py4:typey4:TEXTgh", "No field \"id\" in manifest entry 0"},
        {"id not a text", "aoy2:idi3y4:pathy1:py4:typey4:TEXTgh",
         "Field \"id\" of manifest entry 0 is not a text"},
        {"no path", "aoy2:idy1:xy4:typey4:TEXTgh", "No field \"path\" in manifest entry 0"},
        {"type null", "aoy2:idy1:xy4:pathy1:py4:typengh", "Field \"type\" of manifest entry 0 is not a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result r = readAll(c.input);
        EXPECT_EQ(r.error, c.error);
        // The trailing-data case holds one complete record, so an empty list here shows that the
        // whole input is parsed before the first record is delivered.
        EXPECT_TRUE(r.records.empty());
    }
    EXPECT_THROW(ManifestReader::parse(std::string(ManifestReader::kMaxBytes + 1, 'n')), std::runtime_error);
}

TEST(ManifestReader, KeepsRecordsBeforeAFaultAndSkipsBeforeLookingFurther) {
    // Both records are well formed, so parsing succeeds and the fault comes from checking fields.
    // In the second, R4 is the name type and i5 an integer value.
    Result r = readAll("aoy2:idy1:ay4:pathy1:py4:typey4:TEXTgoR0y1:bR2R3R4i5gh");
    EXPECT_EQ(r.records, std::vector<std::string>{"a|p|TEXT"});
    EXPECT_EQ(r.error, "Field \"type\" of manifest entry 1 is not a text");
    // A skipped record is passed over before its path and type are read.
    Result skipped = readAll("aoy2:idy4:skipgoR0y1:by4:pathy1:py4:typey4:TEXTgh", "skip");
    // That record has an id and nothing else; without the skip, the read would end on its missing
    // path.
    EXPECT_EQ(skipped.error, "");
    EXPECT_EQ(skipped.records, std::vector<std::string>{"b|p|TEXT"});
}

TEST(ManifestReader, RepeatedReferencesShareOneText) {
    // Half a megabyte of one text referenced many times must not be copied for each reference.
    std::string big(1 << 19, 'x');
    std::string input = "ay" + std::to_string(big.size()) + ":" + big;
    // A copy for each reference would need about 52 GB: 100,000 times 524,288 bytes.
    for (int i = 0; i < 100000; ++i) input += "R0";
    input += "h";
    // A list of bare texts is no manifest, and read would refuse its first entry. parse checks the
    // form alone.
    ManifestDocument doc = ManifestReader::parse(input);
    EXPECT_EQ(doc.texts.size(), 1u);
    // The text itself and its 100,000 references each make one item.
    EXPECT_EQ(doc.root.items.size(), 100001u);
}

TEST(ManifestWriter, WritesWhatTheReaderReadsBack) {
    // An exact match: a path equal to the id must be written as a reference, not as a second text.
    EXPECT_EQ(ManifestWriter::write({{"a.png", "a.png", "IMAGE"}}), kOneRecord);
    // The second record mixes characters that need escaping with a path that looks like format
    // codes. The third uses the field names as values, so names and values share texts without
    // being confused.
    std::vector<ManifestRecord> records = {
        {"graphics/bg1.png", "graphics/bg1.png", "IMAGE"},
        {"sp ace+plus%/é", "../up/R0:y1", "TEXT"},
        {"id", "type", "path"},
    };
    std::string text = ManifestWriter::write(records);
    EXPECT_NE(text.find("y18:graphics%2Fbg1.png"), std::string::npos);
    Result r = readAll(text);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.records, (std::vector<std::string>{"graphics/bg1.png|graphics/bg1.png|IMAGE",
                                                   "sp ace+plus%/é|../up/R0:y1|TEXT", "id|type|path"}));
}
