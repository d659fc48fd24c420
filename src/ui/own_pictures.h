#pragma once
// The program's own pictures (its compiled-in art, named by resource path): decoded on threads of
// their own, ahead of the window that shows them.

#include <QImage>
#include <future>
#include <string>

namespace lumora::ui {

// Starts decoding one of the program's own pictures on a thread of its own; the first that asks
// for it with ownPicture gets it decoded, or on its way. A JPEG is decoded without the toolkit's
// image plugins, so it may be started before the application object exists; any other format
// needs the application object.
void preloadOwnPicture(const std::string& resourcePath);

// The picture, decoded or on its way: the one started ahead, else a decode started now. A
// picture that cannot be decoded comes as a null image.
std::future<QImage> ownPicture(const std::string& resourcePath);

}  // namespace lumora::ui
