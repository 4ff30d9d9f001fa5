/*
 * Fills the shared class registry: one function ties C++ types to dotted names and hangs
 * factories, static members and static initialisers on some of the entries. An add hands back the
 * entry it made, which is why an initialiser can be assigned or members chained on in the same
 * statement. The initialisers are only stored here; nothing in this function calls them. Some
 * entries are completed further down through a lookup by type, so the add for such a type has to
 * come first. Entity::classNameOf later reads names from the same registry.
 */
#include "kestrune/engine/EngineClasses.h"

#include "kestrune/engine/Engine.h"
#include "kestrune/engine/Entity.h"
#include "kestrune/engine/Graphic.h"
#include "kestrune/engine/Kes.h"
#include "kestrune/engine/Mask.h"
#include "kestrune/engine/Position.h"
#include "kestrune/engine/RenderMode.h"
#include "kestrune/engine/Scene.h"
#include "kestrune/engine/Screen.h"
#include "kestrune/engine/Tween.h"
#include "kestrune/engine/TweenType.h"
#include "kestrune/engine/Tweener.h"
#include "kestrune/engine/debug/Console.h"
#include "kestrune/engine/debug/LayerLabel.h"
#include "kestrune/engine/debug/LayerList.h"
#include "kestrune/engine/debug/MaskLabel.h"
#include "kestrune/engine/debug/TraceCapture.h"
#include "kestrune/engine/debug/VisibleLabel.h"
#include "kestrune/engine/graphics/Backdrop.h"
#include "kestrune/engine/graphics/Canvas.h"
#include "kestrune/engine/graphics/Graphiclist.h"
#include "kestrune/engine/graphics/Image.h"
#include "kestrune/engine/graphics/ImageType.h"
#include "kestrune/engine/graphics/Text.h"
#include "kestrune/engine/graphics/TileType.h"
#include "kestrune/engine/graphics/atlas/Atlas.h"
#include "kestrune/engine/graphics/atlas/AtlasData.h"
#include "kestrune/engine/graphics/atlas/AtlasRegion.h"
#include "kestrune/engine/graphics/atlas/TextureAtlas.h"
#include "kestrune/engine/graphics/atlas/TileAtlas.h"
#include "kestrune/engine/masks/Circle.h"
#include "kestrune/engine/masks/Grid.h"
#include "kestrune/engine/masks/Hitbox.h"
#include "kestrune/engine/masks/Masklist.h"
#include "kestrune/engine/masks/Pixelmask.h"
#include "kestrune/engine/masks/Polygon.h"
#include "kestrune/engine/masks/SlopedGrid.h"
#include "kestrune/engine/masks/TileType.h"
#include "kestrune/engine/math/Projection.h"
#include "kestrune/engine/math/Vector.h"
#include "kestrune/engine/tweens/TweenEvent.h"
#include "kestrune/engine/tweens/misc/Alarm.h"
#include "kestrune/engine/tweens/misc/MultiVarTween.h"
#include "kestrune/engine/utils/Draw.h"
#include "kestrune/engine/utils/Ease.h"
#include "kestrune/engine/utils/Gesture.h"
#include "kestrune/engine/utils/GestureMode.h"
#include "kestrune/engine/utils/GestureType.h"
#include "kestrune/engine/utils/Input.h"
#include "kestrune/engine/utils/JoyButtonState.h"
#include "kestrune/engine/utils/Joystick.h"
#include "kestrune/engine/utils/Key.h"
#include "kestrune/engine/utils/MorvexInfo.h"
#include "kestrune/engine/utils/MorvexInfoBuilder.h"
#include "kestrune/engine/utils/OUYA_GAMEPAD.h"
#include "kestrune/engine/utils/PS3_GAMEPAD.h"
#include "kestrune/engine/utils/Touch.h"
#include "kestrune/engine/utils/XBOX_GAMEPAD.h"
#include "kestrune/platform/runtime/ClassRegistry.h"

namespace kestrune {

// One registration a class, in start-up order: a long table rather than long logic.
void registerEngineClasses() {
    // Taken by reference, so the entries land in the one shared instance that Entity::classNameOf
    // also asks for. A lookup made before this function has run does not find these names.
    auto& reg = platform::ClassRegistry::instance();
    // The address of the function is stored and the function itself is not called, so Kes's
    // statics are untouched while the table is being filled.
    reg.add<Kes>("com.kestrune.Kes").initStatics = &Kes::initStatics;
    reg.add<Engine>("com.kestrune.Engine");
    reg.add<Screen>("com.kestrune.Screen");
    reg.add<Tweener>("com.kestrune.Tweener");
    reg.add<Scene>("com.kestrune.Scene");
    // Entity and Scene get only a name at this point. Their factories are attached further down
    // through find, which needs these two entries to exist already.
    reg.add<Entity>("com.kestrune.Entity");
    // The shared position type, the render modes and the version record, readable by name.
    reg.add<Position>("com.kestrune.Position")
        .staticFunction("_new", &Position::_new)
        .staticFunction("fromObject", &Position::fromObject)
        .staticFunction("fromEntity", &Position::fromEntity)
        .staticFunction("get_x", &Position::get_x)
        .staticFunction("set_x", &Position::set_x)
        .staticFunction("get_y", &Position::get_y)
        .staticFunction("set_y", &Position::set_y);
    // The constants are passed as values, while the static fields of the next block are passed as
    // addresses.
    reg.add<RenderMode>("com.kestrune.RenderMode")
        .staticConstant("BUFFER", RenderMode::BUFFER)
        .staticConstant("HARDWARE", RenderMode::HARDWARE);
    {
        using utils::MorvexInfo;
        // The chain ends in a reference to the registered entry, and info must stay a reference: a
        // copy would receive the initialiser below and be dropped at the closing brace. The field
        // arguments are addresses of the static members, not their contents at this moment.
        platform::ClassInfo& info = reg.add<MorvexInfo>("com.kestrune.utils.MorvexInfo")
                                        .staticField("name", &MorvexInfo::name)
                                        .staticField("license", &MorvexInfo::license)
                                        .staticField("tags", &MorvexInfo::tags)
                                        .staticField("description", &MorvexInfo::description)
                                        .staticField("contributors", &MorvexInfo::contributors)
                                        .staticField("releasenote", &MorvexInfo::releasenote)
                                        .staticField("version", &MorvexInfo::version)
                                        .staticField("url", &MorvexInfo::url)
                                        .staticField("install", &MorvexInfo::install)
                                        .staticField("dependencies", &MorvexInfo::dependencies);
        info.initStatics = &MorvexInfo::initStatics;
    }
    reg.add<utils::MorvexInfoBuilder>("com.kestrune.utils.MorvexInfoBuilder");

    // Added by name alone: unlike RenderMode, no constants are attached, and the same holds for
    // the event type that follows.
    reg.add<TweenType>("com.kestrune.TweenType");
    reg.add<tweens::TweenEvent>("com.kestrune.tweens.TweenEvent");
    reg.add<Tween>("com.kestrune.Tween");
    reg.add<tweens::misc::MultiVarTween>("com.kestrune.tweens.misc.MultiVarTween");
    reg.add<tweens::misc::Alarm>("com.kestrune.tweens.misc.Alarm");
    reg.add<utils::Ease>("com.kestrune.utils.Ease").initStatics = &utils::Ease::initStatics;
    // Scenes and entities made by name; the entity placeholder; the input record and its constants.
    reg.find(typeid(Scene))->create = [] { return std::make_shared<Scene>(); };
    // The result of find is dereferenced without a test, which holds only because Entity was added
    // near the top. A type that was never added gives null, the case Entity::classNameOf handles
    // with a fallback name.
    platform::ClassInfo& entity = *reg.find(typeid(Entity));
    // An entity made by name takes the constructor's default arguments. It is created through
    // make_shared because the entity's layer, type and name setters ask for a shared pointer to
    // themselves once it is in a scene.
    entity.create = [] { return std::make_shared<Entity>(); };
    // This initialiser constructs an Entity, and that constructor reads Kes::point and
    // Kes::point2, so they have to be in place before it is run. Kes stands first in this table.
    entity.initStatics = &Entity::initStatics;
    // This entry is built by hand because no C++ type is given for it. Only the name is filled in,
    // with no factory and no initialiser.
    platform::ClassInfo either;
    either.name = "com.kestrune.ds.Either";
    // The record is moved into the registry, so either must not be read after this call.
    reg.add(std::move(either));
    reg.add<utils::Input>("com.kestrune.utils.Input").initStatics = &utils::Input::initStatics;
    reg.add<utils::Key>("com.kestrune.utils.Key");
    reg.add<utils::PS3_GAMEPAD>("com.kestrune.utils.PS3_GAMEPAD");
    reg.add<utils::XBOX_GAMEPAD>("com.kestrune.utils.XBOX_GAMEPAD");
    reg.add<utils::OUYA_GAMEPAD>("com.kestrune.utils.OUYA_GAMEPAD");

    // Drawables, their sources, the mask base and the texture-atlas layer.
    reg.add<Graphic>("com.kestrune.Graphic");
    // The name comes from the class's own constant instead of a literal, as it does for the mask
    // shapes below, so the registered name and other uses of the constant cannot drift apart.
    reg.add<Mask>(Mask::CLASS_NAME);
    reg.add<graphics::ImageType>("com.kestrune.graphics.ImageType");
    // There is a second TileType under masks, registered further down. They are distinct types
    // with distinct dotted names, so the namespace qualifier has to stay on both.
    reg.add<graphics::TileType>("com.kestrune.graphics.TileType");
    reg.add<graphics::Image>("com.kestrune.graphics.Image").initStatics = &graphics::Image::initStatics;
    reg.add<graphics::Graphiclist>("com.kestrune.graphics.Graphiclist");
    reg.add<graphics::Canvas>("com.kestrune.graphics.Canvas");
    reg.add<graphics::Backdrop>("com.kestrune.graphics.Backdrop");
    reg.add<graphics::atlas::AtlasData>("com.kestrune.graphics.atlas.AtlasData").initStatics =
        &graphics::atlas::AtlasData::initStatics;
    // This type has no header of its own in the include list; its declaration arrives through one
    // of the others.
    reg.add<graphics::atlas::AtlasDataType>("com.kestrune.graphics.atlas.AtlasDataType");
    reg.add<graphics::atlas::AtlasRegion>("com.kestrune.graphics.atlas.AtlasRegion");
    // A lambda without captures serves as the initialiser where a single assignment is enough.
    // Each run puts smooth back to false, whatever was set before, so a different setting has to
    // be made after it.
    reg.add<graphics::atlas::Atlas>("com.kestrune.graphics.atlas.Atlas").initStatics = [] {
        graphics::atlas::Atlas::smooth = false;
    };
    reg.add<graphics::atlas::TileAtlas>("com.kestrune.graphics.atlas.TileAtlas");
    reg.add<graphics::atlas::TextureAtlas>("com.kestrune.graphics.atlas.TextureAtlas");

    // The box mask and the geometry of the mask shapes.
    reg.add<masks::Hitbox>(masks::Hitbox::CLASS_NAME);
    reg.add<math::Vector>("com.kestrune.math.Vector");
    reg.add<math::Projection>("com.kestrune.math.Projection");

    // Joysticks, touches and the gesture recogniser.
    reg.add<utils::JoyButtonState>("com.kestrune.utils.JoyButtonState");
    // The precedence makes this one statement do two things: the entry is added first, then the
    // member of the returned reference is assigned.
    reg.add<utils::Joystick>("com.kestrune.utils.Joystick").initStatics = &utils::Joystick::initStatics;
    reg.add<utils::Touch>("com.kestrune.utils.Touch");
    reg.add<utils::GestureType>("com.kestrune.utils.GestureType");
    reg.add<utils::GestureMode>("com.kestrune.utils.GestureMode");
    reg.add<utils::Gesture>("com.kestrune.utils.Gesture").initStatics = &utils::Gesture::initStatics;

    // The mask shapes; their names are the keys of the collision dispatch.
    reg.add<masks::Grid>(masks::Grid::CLASS_NAME);
    reg.add<masks::SlopedGrid>(masks::SlopedGrid::CLASS_NAME);
    // The tile type of the masks, not the one of the graphics. It uses a literal name, unlike the
    // mask shapes around it, which pass their CLASS_NAME.
    reg.add<masks::TileType>("com.kestrune.masks.TileType");
    reg.add<masks::Circle>(masks::Circle::CLASS_NAME);
    reg.add<masks::Polygon>(masks::Polygon::CLASS_NAME);
    reg.add<masks::Pixelmask>(masks::Pixelmask::CLASS_NAME);
    reg.add<masks::Masklist>(masks::Masklist::CLASS_NAME);

    // The debug console and its layer list.
    reg.add<debug::Console>("com.kestrune.debug.Console").initStatics = [] {
        // Executed when the initialiser is called, not during registration. It clears the source,
        // so one installed earlier is lost and has to be installed afterwards.
        debug::Console::memorySource = nullptr;
    };
    reg.add<debug::TraceCapture>("com.kestrune.debug.TraceCapture");
    reg.add<debug::LayerList>("com.kestrune.debug.LayerList");
    reg.add<debug::VisibleLabel>("com.kestrune.debug.VisibleLabel");
    reg.add<debug::LayerLabel>("com.kestrune.debug.LayerLabel");
    reg.add<debug::MaskLabel>("com.kestrune.debug.MaskLabel");

    // Text and debug drawing.
    reg.add<graphics::StyleType>("com.kestrune.graphics.StyleType");
    reg.add<graphics::Text>("com.kestrune.graphics.Text");
    // Draw is the last entry with an initialiser. A new class can be added anywhere in the table,
    // as long as any later find for its type comes after its add.
    reg.add<utils::Draw>("com.kestrune.utils.Draw").initStatics = &utils::Draw::initStatics;
}

}  // namespace kestrune
