#pragma once

// Registers the game's classes ("Main" with its static "main", "DocumentClass", ...).
void registerGameClasses();
