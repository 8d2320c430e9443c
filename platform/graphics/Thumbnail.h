#pragma once
// A small copy of a picture for an overview: each pixel the average of a
// square block of the picture's pixels (blocks at the right and bottom edge
// may be partial), so the whole picture is covered and nothing aliases.
// One pass over the picture on the calling thread: several times faster
// than a smooth scale, which starts a pool of threads the first time.

#include <QImage>

// The picture itself when it is at most maxWidth wide; otherwise a copy
// shrunk by the smallest whole factor that makes it so. maxWidth >= 1.
QImage AveragedThumbnail(const QImage& picture, int maxWidth);
