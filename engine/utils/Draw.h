#pragma once
// Debug drawing primitives.

namespace kestrune::utils {

class Draw {
public:
    static void init();
    static void resetTarget();
};

}  // namespace kestrune::utils
