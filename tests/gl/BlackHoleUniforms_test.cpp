// The game scene with the real black-hole effect: what each update computes for the hole is
// what the shader program holds once the frame is drawn.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>

#include "game/PostProcess.h"
#include "game/scenes/GameScene.h"
#include "kestrune/platform/app/AssetLibrary.h"
#include "kestrune/platform/app/Assets.h"
#include "kestrune/platform/gl/GLRenderer.h"
#include "support/GLContext.h"
#include "support/GameFixture.h"

namespace {

constexpr const char* SHADER = "shaders/blackHole.glsl";

// Answers for a single id, whether or not a type is asked for; text for other ids comes back as
// nullopt.
class ShaderLibrary : public platform::AssetLibrary {
public:
    std::string source;
    bool exists(const std::string& id, const platform::AssetTypeName& type) override {
        return id == SHADER && (!type || *type == platform::AssetType::TEXT);
    }
    std::optional<std::string> getText(const std::string& id) override {
        return id == SHADER ? std::optional<std::string>(source) : std::nullopt;
    }
};

class BlackHoleUniforms : public testing_support::GameFixture {
protected:
    void SetUp() override {
        const char* root = std::getenv("KESTRUNE_SOURCE");
        ASSERT_NE(root, nullptr);
        // A file that cannot be opened raises no error here: nothing is copied from it, the source
        // stays empty, and the check for that below stops the test.
        std::ifstream in(std::string(root) + "/game/files/shaders/blackHole.glsl");
        std::stringstream text;
        text << in.rdbuf();
        library->source = text.str();
        ASSERT_FALSE(library->source.empty());
        platform::Assets::registerLibrary("default", library);
    }
    void TearDown() override {
        host.stage->removeChildren();  // the effect goes while the context is current
        platform::Assets::reset();
    }

    // Reads the value back from the program object, which need not be in use for that. A name that
    // is not an active uniform gives location -1; the expectation records this without stopping,
    // GL rejects the read, and -1 is returned.
    float uniform(const PostProcess& fx, const char* name) const {
        const GLuint program = fx.shader->program;
        const GLint at = glGetUniformLocation(program, name);
        EXPECT_GE(at, 0) << name;
        GLfloat value = -1;
        glGetUniformfv(program, at, &value);
        return value;
    }

    // Members are destroyed only after TearDown has run, so the context still exists while the
    // stage is emptied there.
    GLContext gl{640, 480};
    std::shared_ptr<ShaderLibrary> library = std::make_shared<ShaderLibrary>();
};

TEST_F(BlackHoleUniforms, EachUpdatesPlaceOfTheHoleReachesTheShader) {
    auto fx = std::make_shared<PostProcess>(SHADER);
    ASSERT_TRUE(fx->shader->get_linked()) << (traced.empty() ? "" : traced.front());
    fx->enable();
    auto scene = std::make_shared<scenes::GameScene>(fx);
    engine->set_scene(scene);
    platform::gl::GLRenderer renderer;

    struct Case {
        double clock;
    };
    for (const Case c : {Case{0}, Case{2.5 * std::numbers::pi}, Case{1.0}}) {
        SCOPED_TRACE(c.clock);
        // The clock is set before the frame so that the frame runs with it. The expected values
        // are fetched after the render with no frame in between, so both sides of the comparison
        // belong to the same update.
        wallClock = c.clock;
        host.frame(16);
        fx->capture();
        renderer.render(*host.stage, 640, 480);
        const auto expected = scene->blackHoleUniforms();
        for (const auto& [name, value] : expected) {
            EXPECT_FLOAT_EQ(uniform(*fx, name), static_cast<float>(value)) << name;
        }
        if (c.clock == 0) {  // the camera centred on the player at the origin, the hole at (400, 0)
            // Half the window plus the offset, over the width: (320 + 400) / 640 = 1.125, beyond
            // the right edge; vertically 240 / 480 = 0.5.
            EXPECT_FLOAT_EQ(uniform(*fx, "blackHoleX"), 1.125f);
            EXPECT_FLOAT_EQ(uniform(*fx, "blackHoleY"), 0.5f);
            EXPECT_FLOAT_EQ(uniform(*fx, "apply"), 1.0f);
        }
    }
}

}  // namespace
