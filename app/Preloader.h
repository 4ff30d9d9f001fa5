#pragma once
// The engine's start-up preloader: the engine logo above a thin progress line.
#include "app/NMEPreloader.h"

namespace kestrune {

class Preloader : public NMEPreloader {
public:
    Preloader() = default;
};

}  // namespace kestrune
