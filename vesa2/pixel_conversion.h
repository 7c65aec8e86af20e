// vesa2/pixel_conversion.h: blue-green-red triples into the screen's pixel formats, into
// StagingBuffer from its first byte. Used by the row writer only.
#pragma once
#include <cstdint>

#include "platform/far_ptr.h"

constexpr uint32_t StagingBytes = 6400;

// NOTE: count pixels must fit StagingBuffer (StagingBytes / 2 or / 4); the row writer
// hands over a bufferful at most.
void ConvertTo15(FarPtr triples, uint32_t count);
void ConvertTo16(FarPtr triples, uint32_t count);
void ExpandTo32(FarPtr triples, uint32_t count);
