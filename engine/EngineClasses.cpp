/*
 * Fills the process-wide class registry with the engine's types, tying each C++ type to a dotted
 * name. Control runs straight down one function: an add call returns the new entry, and the same
 * statement may then attach static functions, constants or fields, or store a static initialiser.
 * Initialisers are only stored here, not run. Some entries are fetched again later in the function
 * to receive a factory, so their add must come first. The names also serve lookups by type, as in
 * Entity::classNameOf.
 */
#include "engine/EngineClasses.h"

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Graphic.h"
#include "engine/Kes.h"
#include "engine/Mask.h"
#include "engine/Position.h"
#include "engine/RenderMode.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Tween.h"
#include "engine/TweenType.h"
#include "engine/Tweener.h"
#include "engine/debug/Console.h"
#include "engine/debug/LayerLabel.h"
#include "engine/debug/LayerList.h"
#include "engine/debug/MaskLabel.h"
#include "engine/debug/TraceCapture.h"
#include "engine/debug/VisibleLabel.h"
#include "engine/graphics/Backdrop.h"
#include "engine/graphics/Canvas.h"
#include "engine/graphics/Graphiclist.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/ImageType.h"
#include "engine/graphics/Text.h"
#include "engine/graphics/TileType.h"
#include "engine/graphics/atlas/Atlas.h"
#include "engine/graphics/atlas/AtlasData.h"
#include "engine/graphics/atlas/AtlasRegion.h"
#include "engine/graphics/atlas/TextureAtlas.h"
#include "engine/graphics/atlas/TileAtlas.h"
#include "engine/masks/Circle.h"
#include "engine/masks/Grid.h"
#include "engine/masks/Hitbox.h"
#include "engine/masks/Masklist.h"
#include "engine/masks/Pixelmask.h"
#include "engine/masks/Polygon.h"
#include "engine/masks/SlopedGrid.h"
#include "engine/masks/TileType.h"
#include "engine/math/Projection.h"
#include "engine/math/Vector.h"
#include "engine/tweens/TweenEvent.h"
#include "engine/tweens/misc/Alarm.h"
#include "engine/tweens/misc/MultiVarTween.h"
#include "engine/utils/Draw.h"
#include "engine/utils/Ease.h"
#include "engine/utils/Gesture.h"
#include "engine/utils/GestureMode.h"
#include "engine/utils/GestureType.h"
#include "engine/utils/Input.h"
#include "engine/utils/JoyButtonState.h"
#include "engine/utils/Joystick.h"
#include "engine/utils/Key.h"
#include "engine/utils/MorvexInfo.h"
#include "engine/utils/MorvexInfoBuilder.h"
#include "engine/utils/OUYA_GAMEPAD.h"
#include "engine/utils/PS3_GAMEPAD.h"
#include "engine/utils/Touch.h"
#include "engine/utils/XBOX_GAMEPAD.h"
#include "platform/runtime/ClassRegistry.h"

namespace kestrune {

// One registration a class, in start-up order: a long table rather than long logic.
void registerEngineClasses() {
    // Held by reference, because the entries must land in the shared registry that
    // Entity::classNameOf searches.
    auto& reg = platform::ClassRegistry::instance();
    // The assignment stores the address of the function in the entry that add returns; nothing in
    // this function calls it. Kes comes first in the table because other initialisers build on its
    // statics: the one for Entity constructs an entity, which reads Kes::point and Kes::point2.
    reg.add<Kes>("com.kestrune.Kes").initStatics = &Kes::initStatics;
    // A bare add sets no factory, initialiser or named member here. A type that needs one of these
    // gets it either in its own add statement or through a later find.
    reg.add<Engine>("com.kestrune.Engine");
    reg.add<Screen>("com.kestrune.Screen");
    reg.add<Tweener>("com.kestrune.Tweener");
    reg.add<Scene>("com.kestrune.Scene");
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
    // The constants are exposed by name with their C++ values, so text such as "HARDWARE" can be
    // resolved through the registry without a separate table.
    reg.add<RenderMode>("com.kestrune.RenderMode")
        .staticConstant("BUFFER", RenderMode::BUFFER)
        .staticConstant("HARDWARE", RenderMode::HARDWARE);
    {
        using utils::MorvexInfo;
        // The chain ends in a reference to the entry, kept so that the initialiser can be attached
        // below. It goes out of scope with this block, before the next add.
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

    reg.add<TweenType>("com.kestrune.TweenType");
    reg.add<tweens::TweenEvent>("com.kestrune.tweens.TweenEvent");
    reg.add<Tween>("com.kestrune.Tween");
    reg.add<tweens::misc::MultiVarTween>("com.kestrune.tweens.misc.MultiVarTween");
    reg.add<tweens::misc::Alarm>("com.kestrune.tweens.misc.Alarm");
    reg.add<utils::Ease>("com.kestrune.utils.Ease").initStatics = &utils::Ease::initStatics;
    // Scenes and entities made by name; the entity placeholder; the input record and its constants.
    reg.find(typeid(Scene))->create = [] { return std::make_shared<Scene>(); };
    // The result of find is dereferenced without a null check, here and for Scene above, so both
    // types must already have been added. Moving their add lines below this point would
    // dereference null.
    platform::ClassInfo& entity = *reg.find(typeid(Entity));
    // The factory takes no arguments, so an entity made by name starts with the constructor's
    // defaults, and its caller sets position, graphic and mask afterwards.
    entity.create = [] { return std::make_shared<Entity>(); };
    // This initialiser constructs the placeholder entity, whose constructor copies Kes::point and
    // Kes::point2. The placeholder keeps whatever these hold at that moment, so they must be set
    // before it runs.
    entity.initStatics = &Entity::initStatics;
    // This entry is built by hand with just a name, since no C++ type is given for it. It is moved
    // into the registry, so the local must not be used afterwards.
    platform::ClassInfo either;
    either.name = "com.kestrune.ds.Either";
    reg.add(std::move(either));
    reg.add<utils::Input>("com.kestrune.utils.Input").initStatics = &utils::Input::initStatics;
    reg.add<utils::Key>("com.kestrune.utils.Key");
    reg.add<utils::PS3_GAMEPAD>("com.kestrune.utils.PS3_GAMEPAD");
    reg.add<utils::XBOX_GAMEPAD>("com.kestrune.utils.XBOX_GAMEPAD");
    reg.add<utils::OUYA_GAMEPAD>("com.kestrune.utils.OUYA_GAMEPAD");

    // Drawables, their sources, the mask base and the texture-atlas layer.
    reg.add<Graphic>("com.kestrune.Graphic");
    // The name comes from the class's own constant and not from a literal, so code that uses the
    // constant as a key cannot drift from the registered name.
    reg.add<Mask>(Mask::CLASS_NAME);
    reg.add<graphics::ImageType>("com.kestrune.graphics.ImageType");
    // A second TileType is registered further down for the masks. The package part of the dotted
    // name is what keeps the two apart, so neither may be shortened.
    reg.add<graphics::TileType>("com.kestrune.graphics.TileType");
    reg.add<graphics::Image>("com.kestrune.graphics.Image").initStatics = &graphics::Image::initStatics;
    reg.add<graphics::Graphiclist>("com.kestrune.graphics.Graphiclist");
    reg.add<graphics::Canvas>("com.kestrune.graphics.Canvas");
    reg.add<graphics::Backdrop>("com.kestrune.graphics.Backdrop");
    reg.add<graphics::atlas::AtlasData>("com.kestrune.graphics.atlas.AtlasData").initStatics =
        &graphics::atlas::AtlasData::initStatics;
    reg.add<graphics::atlas::AtlasDataType>("com.kestrune.graphics.atlas.AtlasDataType");
    reg.add<graphics::atlas::AtlasRegion>("com.kestrune.graphics.atlas.AtlasRegion");
    // A lambda without captures serves as the initialiser where a single static needs a value:
    // once it has run, smooth is false whatever was set before.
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
    reg.add<utils::Joystick>("com.kestrune.utils.Joystick").initStatics = &utils::Joystick::initStatics;
    reg.add<utils::Touch>("com.kestrune.utils.Touch");
    reg.add<utils::GestureType>("com.kestrune.utils.GestureType");
    reg.add<utils::GestureMode>("com.kestrune.utils.GestureMode");
    reg.add<utils::Gesture>("com.kestrune.utils.Gesture").initStatics = &utils::Gesture::initStatics;

    // The mask shapes; their names are the keys of the collision dispatch.
    reg.add<masks::Grid>(masks::Grid::CLASS_NAME);
    // The name again comes from the class constant, because a mask shape registered under another
    // spelling would no longer match its dispatch key.
    reg.add<masks::SlopedGrid>(masks::SlopedGrid::CLASS_NAME);
    reg.add<masks::TileType>("com.kestrune.masks.TileType");
    reg.add<masks::Circle>(masks::Circle::CLASS_NAME);
    reg.add<masks::Polygon>(masks::Polygon::CLASS_NAME);
    reg.add<masks::Pixelmask>(masks::Pixelmask::CLASS_NAME);
    reg.add<masks::Masklist>(masks::Masklist::CLASS_NAME);

    // The debug console and its layer list.
    reg.add<debug::Console>("com.kestrune.debug.Console").initStatics = [] {
        // Running the initialiser clears the source, so code that installs one has to do so after
        // the static initialisers have run, or it is lost.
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
    reg.add<utils::Draw>("com.kestrune.utils.Draw").initStatics = &utils::Draw::initStatics;
}

}  // namespace kestrune
