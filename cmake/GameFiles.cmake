# Run-time files of the game, beside the executable in ${PROJECT_BINARY_DIR}/game: the manifest,
# written by tools/manifest from the records below, and the game's pictures and shaders from
# game/files/ (the engine's own pictures under assets/ are embedded instead).
kestrune_game_files(gravelorn ${PROJECT_SOURCE_DIR}/game/files RECORDS
  "graphics/bg1.png|graphics/bg1.png|IMAGE"
  "graphics/player.png|graphics/player.png|IMAGE"
  "graphics/planet.png|graphics/planet.png|IMAGE"
  "shaders/blackHole.glsl|shaders/blackHole.glsl|TEXT"
)
