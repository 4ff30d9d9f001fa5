#pragma once
// What a tween does when its run ends: stay at the end, start again, or leave its owner.
namespace kestrune {

enum class TweenType { Persist, Looping, OneShot };

}  // namespace kestrune
