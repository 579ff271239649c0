/*
 * Passes the components unclamped to glColor3f, which sets alpha to 1.
 */
#include "math/color.h"

#include <GL/gl.h>

void Color::apply() const { glColor3f(r, g, b); }
