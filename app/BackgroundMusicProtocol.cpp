/*
 * Defines the interface's virtual destructor out of line, in one place.
 */
#include "app/BackgroundMusicProtocol.h"

BackgroundMusicProtocol::~BackgroundMusicProtocol() = default;
