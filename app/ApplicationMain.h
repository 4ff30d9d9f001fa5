#pragma once
// The road from the process entry to the running engine: the fixed configuration record, the
// platform application, stage and preloader, the asset catalogue, the game's entry and the
// first "resize", then the native event loop.
#include <memory>

#include "kestrune/platform/app/PreloaderDriver.h"
#include "kestrune/platform/runtime/Record.h"

class ApplicationMain {
public:
    static std::shared_ptr<platform::Record> config;
    static std::unique_ptr<platform::PreloaderDriver> preloader;

    // Builds config and runs create; returns the event loop's exit code.
    static int main();
    static int create();
    static void init();
    static void start();

    // The configuration record's values.
    static platform::Record makeConfig();
};

// Registers the start-up's own classes.
void registerAppClasses();
