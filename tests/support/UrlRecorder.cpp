/*
 * Keeps each URL in call order, repeats included, and opens nothing.
 */
#include "UrlRecorder.h"

void UrlRecorder::open(const QUrl &url)
{
    urls << url;
}
