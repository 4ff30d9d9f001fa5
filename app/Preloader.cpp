/*
 * Replaces the base class's bar with an animated tile drawing and a centred line. The constructor
 * cuts the tiles, places the sprites and draws a first step; after that each frame event changes
 * tileData and redraws outline, while the inherited onUpdate stretches progress.
 */
#include "kestrune/app/Preloader.h"

#include "kestrune/app/KestruneLogo.h"

namespace kestrune {

Preloader::Preloader() {
    tiles = std::make_shared<platform::Tilesheet>(std::make_shared<KestruneLogo>());
    const platform::Point building(57, 190), largeGear(67, 68), smallGear(28, 28);
    // The order matters, since tileData picks tiles by this index.
    tiles->addTileRect(platform::Rectangle(0, 0, 274, 58));
    tiles->addTileRect(platform::Rectangle(0, 65, 274, 80));
    tiles->addTileRect(platform::Rectangle(0, 165, 114, 190), &building);
    tiles->addTileRect(platform::Rectangle(115, 164, 134, 136), &largeGear);
    tiles->addTileRect(platform::Rectangle(123, 305, 56, 56), &smallGear);

    outline->x = (getWidth() - 260) * 0.5;
    outline->y = (getHeight() - 340) * 0.5;
    outline->graphics->clear();

    auto track = std::make_shared<platform::Sprite>();
    track->x = outline->x + 130;
    track->y = outline->y + 60;
    track->graphics->lineStyle(1, 0xFFFFFFFF);
    track->graphics->moveTo(-125, 0);
    track->graphics->lineTo(125, 0);
    addChildAt(track, 0);

    progress->x = track->x;
    progress->y = track->y;
    progress->graphics->clear();
    progress->graphics->lineStyle(1, 0xFFCB6325);
    // Drawn around 0, so the scaleX from onUpdate widens it both ways: 0.5 spans -62.5 to 62.5.
    progress->graphics->moveTo(-125, 0);
    progress->graphics->lineTo(125, 0);

    addEventListener(platform::Event::ENTER_FRAME, [this](platform::Event& e) { onEnterFrame(&e); });
    onEnterFrame(nullptr);
}

void Preloader::onEnterFrame(platform::Event*) {
    // Entries come in fives: 9 and 14 are the rotations of tiles 3 and 4, 18 the scale of tile 2.
    tileData[9] += 1;
    tileData[14] += 1;
    tileData[18] += scaleIncrement;
    if (tileData[18] > 1.02 || tileData[18] < 1) scaleIncrement = -scaleIncrement;
    outline->graphics->clear();
    tiles->drawTiles(*outline->graphics, tileData, true,
                     platform::Tilesheet::TILE_SCALE | platform::Tilesheet::TILE_ROTATION);
}

}  // namespace kestrune
