/*
 * Builds shader programs from short GLSL sources in a small GL context and checks the linked flag,
 * the location lookups and the text that failures log. The fixture installs a recording console
 * and a trace function, so one logged string shows up twice: plain in the console's lines, and
 * behind its source name in the traced ones. A good pair logs nothing, a compile failure stops
 * early with one string, and a link failure gives three.
 */
#include "game/Shader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kestrune/engine/Kes.h"
#include "kestrune/engine/debug/Console.h"
#include "kestrune/platform/runtime/Trace.h"
#include "support/GLContext.h"

namespace {

const char* const VERTEX =
    "attribute vec4 aVertex;\nvarying vec2 vTexCoord;\n"
    "void main() { vTexCoord = aVertex.xy; gl_Position = aVertex; }\n";
// The colour depends on tint because a GLSL linker may drop a uniform that has no effect, and its
// location would then be -1.
const char* const FRAGMENT = TEST_FLOAT_PRECISION
    "varying vec2 vTexCoord;\nuniform float tint;\n"
    "void main() { gl_FragColor = vec4(vTexCoord, tint, 1.0); }\n";
const char* const BROKEN = TEST_FLOAT_PRECISION "void main() { gl_FragColor = undeclared; }\n";
// Compiles, but reads a varying that the vertex shader never writes: linking fails.
const char* const UNMATCHED = TEST_FLOAT_PRECISION
    "varying vec2 vOther;\nvoid main() { gl_FragColor = vec4(vOther, 0.0, 1.0); "
    "}\n";

class RecordingConsole : public kestrune::debug::Console {
public:
    std::vector<std::string> lines;
    void log(const std::vector<std::string>& data) override {
        // Strings are counted, not calls: one log call with two strings adds two lines.
        lines.insert(lines.end(), data.begin(), data.end());
    }
};

class ShaderTest : public ::testing::Test {
protected:
    // Declared first, so the context is constructed before the other members; a Shader that is
    // local to a test body is destroyed before it.
    GLContext gl{8, 8};
    std::shared_ptr<RecordingConsole> console = std::make_shared<RecordingConsole>();
    std::vector<std::string> traced;

    void SetUp() override {
        kestrune::Kes::initStatics();
        kestrune::Kes::_console = console;
        platform::setTraceFunction([this](const std::string& v, const platform::PosInfos* p) {
            traced.push_back((p ? p->fileName + ": " : std::string()) + v);
        });
    }
    void TearDown() override {
        // The trace function captures this, so it must be gone before the fixture and its traced
        // vector are destroyed.
        platform::setTraceFunction(nullptr);
        kestrune::Kes::initStatics();
    }

    static std::vector<GLuint> attached(const Shader& s) {
        // Room for four names is enough, as no program here is given more than two sources.
        GLuint names[4] = {};
        GLsizei count = 0;
        glGetAttachedShaders(s.program, 4, &count, names);
        return std::vector<GLuint>(names, names + count);
    }
};

TEST_F(ShaderTest, LinksBothSourcesWithoutALineOfLogAndAnswersLocations) {
    Shader s({{VERTEX, false}, {FRAGMENT, true}});
    EXPECT_TRUE(s.get_linked());
    EXPECT_TRUE(console->lines.empty());
    EXPECT_TRUE(traced.empty());

    const std::vector<GLuint> shaders = attached(s);
    ASSERT_EQ(shaders.size(), 2u);
    for (GLuint shader : shaders) {
        GLint flagged = 0;
        glGetShaderiv(shader, GL_DELETE_STATUS, &flagged);
        EXPECT_EQ(flagged, GL_TRUE) << "an attached shader is only flagged for deletion";
    }

    EXPECT_GE(s.attribute("aVertex"), 0);
    EXPECT_GE(s.uniform("tint"), 0);
    EXPECT_EQ(s.attribute("aMissing"), -1);
    EXPECT_EQ(s.uniform("missing"), -1);
    EXPECT_EQ(s.uniform("aVertex"), -1);  // an attribute is no uniform
    s.bind();
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(GLuint(current), s.program);
    glUseProgram(0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShaderTest, ASourceThatDoesNotCompileLogsOnlyItsCompileLogAndStopsBeforeLinking) {
    struct Case {
        const char* name;
        std::vector<Shader::Source> sources;
        // Shaders attached when the constructor gives up: a good vertex shader ahead of the broken
        // one counts 1, while the broken one itself is not attached.
        size_t attachedBefore;
    };
    const Case cases[] = {
        {"vertex then broken fragment", {{VERTEX, false}, {BROKEN, true}}, 1},
        {"broken fragment then vertex",
         {{BROKEN, true}, {VERTEX, false}},
         0},  // the vertex is never compiled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so what the first one logged would spoil the counts of the
        // second.
        console->lines.clear();
        traced.clear();
        Shader s(c.sources);
        EXPECT_FALSE(s.get_linked());
        ASSERT_EQ(console->lines.size(), 1u);
        EXPECT_NE(console->lines[0].find("undeclared"), std::string::npos) << console->lines[0];
        // Traced too: before the console exists, Kes::log keeps nothing.
        ASSERT_EQ(traced.size(), 1u);
        EXPECT_EQ(traced[0], "Shader: " + console->lines[0]);
        EXPECT_EQ(attached(s).size(), c.attachedBefore);
        // GL answers a location query on an unlinked program with GL_INVALID_OPERATION, so -1
        // together with a clean error state means the lookup leaves no such error behind.
        EXPECT_EQ(s.attribute("aVertex"), -1);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(ShaderTest, AProgramThatDoesNotLinkLogsItsLogTheValidateStatusAndTheError) {
    Shader s({{VERTEX, false}, {UNMATCHED, true}});
    EXPECT_FALSE(s.get_linked());
    ASSERT_EQ(console->lines.size(), 3u);
    // The wording of a link log depends on the driver, so it only has to be non-empty; the other
    // two strings are fixed.
    EXPECT_FALSE(console->lines[0].empty());
    EXPECT_EQ(console->lines[1], "VALIDATE_STATUS: 0");
    EXPECT_EQ(console->lines[2], "ERROR: 0");
    EXPECT_EQ(traced.size(), 3u);
    EXPECT_EQ(attached(s).size(), 2u);
    EXPECT_EQ(s.uniform("vOther"), -1);
}

}  // namespace
