// What the display manager's files share.
#pragma once

#include "display.h"
#include "dispman.h"

inline uint32_t dispman_display_bit(const DISPLAY_T* display) {
  return display != nullptr ? 1u << display->driver : 0u;
}
// Appends the object's requested block to the update's list (once).
void dispman_link_into_update(DISPMAN_UPDATE_T* update, DISPMAN_OBJECT_T* object);
// Applies the committed updates to one display; true when anything changed.
bool dispman_do_updates(DISPLAY_T* display);
// Every object of the display with the scaled flag gets its destination
// from its pending one, scaled from the committed composite size.
void dispman_rescale_objects(DISPLAY_T* display);
