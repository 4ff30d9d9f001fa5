/*
 * Fills the two tables that the asset system looks things up in: resource blocks by name, and
 * asset classes by name with a function that makes an instance.
 */
#include "kestrune/app/AssetSetup.h"

#include "kestrune/app/DefaultAssetLibrary.h"
#include "kestrune/app/EmbeddedAssets.h"
#include "kestrune/app/EmbeddedResources.h"
#include "kestrune/app/KestruneLogo.h"
#include "kestrune/platform/runtime/ClassRegistry.h"

void registerEmbeddedResources() { platform::Resources::registerTable(embeddedResources()); }

void registerAssetClasses() {
    auto& reg = platform::ClassRegistry::instance();
    reg.add<DefaultAssetLibrary>("DefaultAssetLibrary").create = [] {
        return std::make_shared<DefaultAssetLibrary>();
    };
    // These classes read their resource blocks when an instance is made, not here at registration.
    registerEmbeddedAssetClasses();
    platform::ClassInfo& logo = reg.add<kestrune::KestruneLogo>("com.kestrune.KestruneLogo");
    logo.staticMembers = {"resourceName"};
    logo.create = [] { return std::make_shared<kestrune::KestruneLogo>(); };
}
