/*
 * Finds a picture by its full file name, ending included, such as "CArDown15Grey.png".
 */
#include "Classes/ui/KVImages.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"

std::shared_ptr<gfx::Image> KVImages::named(const std::string& name) {
    const auto path = fnd::Bundle::main().path(name, "");
    return path ? gfx::Image::fromFileWhenDrawn(path->string()) : nullptr;
}
