#include "platform/sdl/Application.h"

#include <cstdio>

namespace platform {

struct Application::Impl {};
Application::Application() = default;
Application::~Application() = default;
void Application::create(const Record&) { windows_.push_back({640, 480}); }
void Application::addModule(std::shared_ptr<Stage>) {}
int Application::exec() { return 0; }
void Application::quit() {}
void showFatalError(const std::string& message) { std::fprintf(stderr, "Error: %s\n", message.c_str()); }

}  // namespace platform
