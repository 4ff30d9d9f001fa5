#pragma once
// The fallback document class: a Main whose stage is the display root's.
#include "game/Main.h"

class DocumentClass : public Main {
public:
    using Main::Main;
    platform::Stage* get_stage() const override;
};
