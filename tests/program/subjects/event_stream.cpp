// The real game, fed on every frame with a random but seeded stream of SDL events: keys of the
// game and the console, text, mouse motion, buttons and wheel, a virtual joystick's axes,
// buttons and hats (and events of joysticks that do not exist), finger touches, real window
// resizes down to 1 x 1, minimise and restore, focus changes. KESTRUNE_EVENT_SEED and
// KESTRUNE_EVENT_FRAMES choose the stream; when it is over the window is put back to 640 x 480,
// every key and button is let go and "event stream done" is traced. The game then runs on until
// it is closed. The executable sits beside the game, whose run-time files it uses.
#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "kestrune/platform/app/Timer.h"
#include "kestrune/platform/runtime/Trace.h"

// The game's own class registration, under another name: the start-up calls the one below.
#define registerGameClasses registerTheGamesClasses
#include "game/GameClasses.cpp"
#undef registerGameClasses

namespace {

// Produces the events, one call of frame() at a time. Every random choice is drawn from random_,
// so adding, removing or reordering a draw changes all that follows for a given seed. Most events
// are pushed into SDL's queue as if a device had sent them; stick changes and window sizes go
// through SDL's own calls instead.
class Stream {
public:
    Stream(uint32_t seed, int frames) : random_(seed), frames_(frames) {}

    // Runs through three stages: frames_ calls that send events, one call that tidies up, then
    // nothing. With frames_ at 2000, calls 1 to 2000 send events, call 2001 finishes and later
    // ones return at once.
    void frame() {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        // No GL context is current yet on this thread; such calls are not counted, so the stream
        // keeps its full length.
        if (!window) return;
        if (frame_ == 0) stick_ = attachStick();
        if (frame_++ == frames_) return finish(window);
        if (frame_ > frames_) return;
        // Two events a frame on average, and sometimes none.
        for (int n = pick(0, 4); n > 0; --n) one(window);
    }

private:
    // Both ends are included, so pick(0, 3) == 0 holds one time in four.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    // Goes a little past both ends of the 0 to 1 range of touch coordinates, so that some touches
    // fall outside the window.
    double unit() { return std::uniform_real_distribution<double>(-0.1, 1.1)(random_); }

    // A stick with 6 axes, 16 buttons and one hat; the ranges drawn in one() must fit these
    // numbers. Null when it cannot be attached, and the stream then goes on without it.
    static SDL_Joystick* attachStick() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 16, 1);
        return index < 0 ? nullptr : SDL_JoystickOpen(index);
    }

    void key(SDL_Window* window, SDL_Keycode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(window);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        // One press in six is marked as a repeat, whether or not the key was already down.
        // Releases stop at the first operand and draw nothing.
        e.key.repeat = down && pick(0, 5) == 0;
        e.key.keysym.sym = code;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        // Shift comes with 1/4 of the events, Ctrl with 3/4 x 1/4 = 3/16, and 9/16 have no
        // modifier.
        e.key.keysym.mod = Uint16(pick(0, 3) == 0 ? KMOD_SHIFT : pick(0, 3) == 0 ? KMOD_CTRL : KMOD_NONE);
        SDL_PushEvent(&e);
    }

    void button(SDL_Window* window, Uint8 which, bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(window);
        e.button.button = which;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = Uint8(pick(1, 2));
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    // Pushes only the notice; the window itself is not changed by it.
    void windowEvent(SDL_Window* window, Uint8 what, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window);
        e.window.event = what;
        e.window.data1 = a;
        e.window.data2 = b;
        SDL_PushEvent(&e);
    }

    void one(SDL_Window* window) {
        static const SDL_Keycode keys[] = {
            SDLK_q,      SDLK_d,      SDLK_SPACE,  SDLK_BACKQUOTE, SDLK_LEFT, SDLK_RIGHT, SDLK_UP,
            SDLK_DOWN,   SDLK_LSHIFT, SDLK_LCTRL,  SDLK_a,         SDLK_c,    SDLK_v,     SDLK_RETURN,
            SDLK_ESCAPE, SDLK_TAB,    SDLK_DELETE, SDLK_BACKSPACE, SDLK_1,    SDLK_F1};
        const int w = 640, h = 480;
        // Sixteen equal chances; an action with several case labels gets that many shares, so keys
        // come up 3 times in 16. Nothing tracks what is already down, so a release may come
        // without a press and a press may come twice.
        switch (pick(0, 15)) {
            case 0:
            case 1:
            case 2:
                key(window, keys[pick(0, int(std::size(keys)) - 1)], pick(0, 1) == 0);
                break;
            case 3: {
                SDL_Event e{};
                e.type = SDL_TEXTINPUT;
                e.text.windowID = SDL_GetWindowID(window);
                // Printable ASCII only. The zeroed event supplies the end of the string.
                e.text.text[0] = char(pick(32, 126));
                SDL_PushEvent(&e);
                break;
            }
            case 4:
            case 5: {
                SDL_Event e{};
                e.type = SDL_MOUSEMOTION;
                e.motion.windowID = SDL_GetWindowID(window);
                // Up to 20 pixels beyond each edge of a 640 x 480 window. These bounds stay fixed
                // even after the window has been resized.
                e.motion.x = pick(-20, w + 20);
                e.motion.y = pick(-20, h + 20);
                e.motion.xrel = pick(-50, 50);
                e.motion.yrel = pick(-50, 50);
                e.motion.state = Uint32(pick(0, 1) ? SDL_BUTTON_LMASK : 0);
                SDL_PushEvent(&e);
                break;
            }
            case 6:
                button(window, Uint8(pick(1, 5)), pick(0, 1) == 0, pick(-20, w + 20), pick(-20, h + 20));
                break;
            case 7: {
                SDL_Event e{};
                e.type = SDL_MOUSEWHEEL;
                e.wheel.windowID = SDL_GetWindowID(window);
                e.wheel.x = pick(-3, 3);
                e.wheel.y = pick(-3, 3);
                e.wheel.direction = pick(0, 1) ? SDL_MOUSEWHEEL_NORMAL : SDL_MOUSEWHEEL_FLIPPED;
                SDL_PushEvent(&e);
                break;
            }
            case 8:
                if (stick_) {
                    switch (pick(0, 2)) {
                        case 0:
                            // Sets the state of the virtual stick; SDL turns it into events at its
                            // next joystick update, so nothing is pushed here.
                            SDL_JoystickSetVirtualAxis(stick_, pick(0, 5), Sint16(pick(-32768, 32767)));
                            break;
                        case 1:
                            SDL_JoystickSetVirtualButton(stick_, pick(0, 15), Uint8(pick(0, 1)));
                            break;
                        default:
                            SDL_JoystickSetVirtualHat(stick_, 0, Uint8(pick(0, 15)));
                            break;
                    }
                }
                break;
            case 9: {
                // Events of a joystick that is not there.
                SDL_Event e{};
                switch (pick(0, 3)) {
                    case 0:
                        e.type = SDL_JOYAXISMOTION;
                        // SDL numbers joysticks upwards from 0 as they are attached, so these ids
                        // lie far above that of the stream's own stick.
                        e.jaxis.which = pick(100, 103);
                        e.jaxis.axis = Uint8(pick(0, 255));
                        e.jaxis.value = Sint16(pick(-32768, 32767));
                        break;
                    case 1:
                        e.type = SDL_JOYBUTTONDOWN;
                        e.jbutton.which = pick(100, 103);
                        e.jbutton.button = Uint8(pick(0, 255));
                        e.jbutton.state = SDL_PRESSED;
                        break;
                    case 2:
                        e.type = SDL_JOYHATMOTION;
                        e.jhat.which = pick(100, 103);
                        e.jhat.hat = Uint8(pick(0, 3));
                        e.jhat.value = Uint8(pick(0, 15));
                        break;
                    default:
                        e.type = SDL_JOYDEVICEREMOVED;
                        e.jdevice.which = pick(100, 103);
                        break;
                }
                SDL_PushEvent(&e);
                break;
            }
            case 10:
            case 11: {
                static const Uint32 types[] = {SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP};
                SDL_Event e{};
                // The phase is drawn without regard to earlier ones: a finger may move or lift
                // without having touched. Two touch devices with five fingers each give ten
                // possible contacts.
                e.type = types[pick(0, 2)];
                e.tfinger.touchId = pick(1, 2);
                e.tfinger.fingerId = pick(0, 4);
                e.tfinger.x = float(unit());
                e.tfinger.y = float(unit());
                e.tfinger.dx = float(unit() - 0.5);
                e.tfinger.dy = float(unit() - 0.5);
                e.tfinger.pressure = float(unit());
                e.tfinger.windowID = SDL_GetWindowID(window);
                SDL_PushEvent(&e);
                break;
            }
            case 12:
                // Resizing is kept rare: 1/16 x 1/10 is one event in 160, or about one frame in
                // 80. A quarter of these go straight to 1 x 1.
                if (pick(0, 9) == 0) {
                    if (pick(0, 3) == 0) {
                        SDL_SetWindowSize(window, 1, 1);
                    } else {
                        SDL_SetWindowSize(window, pick(1, 1600), pick(1, 1200));
                    }
                }
                break;
            case 13:
                if (pick(0, 19) == 0) {
                    SDL_MinimizeWindow(window);
                    // Pushed by hand too, so the game is told of a minimise and a 0 x 0 size even
                    // if the window manager does not act on the request.
                    windowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
                    windowEvent(window, SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0);
                } else if (pick(0, 9) == 0) {
                    SDL_RestoreWindow(window);
                    windowEvent(window, SDL_WINDOWEVENT_RESTORED);
                }
                break;
            case 14:
                windowEvent(window, pick(0, 1) ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
                break;
            default:
                // About one event in 3200, or once in 1600 frames at two events each. The handle
                // is closed before the device goes, and stick_ takes the new one, or null if
                // attaching fails.
                if (stick_ && pick(0, 199) == 0) {
                    // The controller goes and comes back.
                    SDL_JoystickClose(stick_);
                    SDL_JoystickDetachVirtual(0);
                    stick_ = attachStick();
                }
                break;
        }
    }

    // Leaves the game in a known state, whatever the last random events were.
    void finish(SDL_Window* window) {
        SDL_RestoreWindow(window);
        SDL_SetWindowSize(window, 640, 480);
        windowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
        static const SDL_Keycode held[] = {SDLK_q,    SDLK_d,      SDLK_SPACE, SDLK_LEFT, SDLK_RIGHT, SDLK_UP,
                                           SDLK_DOWN, SDLK_LSHIFT, SDLK_LCTRL, SDLK_a,    SDLK_c,     SDLK_v};
        // Releases are sent whether or not the key is down, since the stream keeps no record of
        // it.
        for (SDL_Keycode k : held) key(window, k, false);
        // The same five buttons that one() can press.
        for (Uint8 b = 1; b <= 5; ++b) button(window, b, false, 320, 240);
        // The releases are queued ahead of this trace, but the game may not have handled them yet
        // when it appears.
        KES_TRACE("event stream done");
    }

    std::mt19937 random_;
    int frames_;
    int frame_ = 0;
    SDL_Joystick* stick_ = nullptr;
};

// An unset or empty variable gives the fallback; text that does not start with a number gives 0.
int number(const char* variable, int fallback) {
    const char* v = std::getenv(variable);
    return v && *v ? std::atoi(v) : fallback;
}

}  // namespace

// Called once by the start-up, before the window exists; the timer fires on the loop thread.
void registerGameClasses() {
    // The game's real registration, renamed by the macro around its include; without this call the
    // game's classes would not be registered.
    registerTheGamesClasses();
    auto stream = std::make_shared<Stream>(uint32_t(number("KESTRUNE_EVENT_SEED", 1)),
                                           number("KESTRUNE_EVENT_FRAMES", 2000));
    // The closure shares ownership of the stream, which keeps it alive after this function
    // returns.
    platform::Timer::repeat(16, [stream] { stream->frame(); });
}
