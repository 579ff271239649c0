/*
 * Draws one menu line as stroke text, stepped down from the origin its caller has set.
 */
#include "skicore/ui/menuitem.h"

#include "skicore/world/stroketext.h"
#include "skicore/ui/menulayout.h"

#include <GL/gl.h>

MenuItem::MenuItem(const std::string& label, int32_t index, Menu* menu)
    : label(label), menu(menu), opensSubmenu(false), index(index), submenuIndex(0) {}

MenuItem::MenuItem(const std::string& label, int32_t index, Menu* menu, int32_t submenuIndex)
    : label(label), menu(menu), opensSubmenu(true), index(index), submenuIndex(submenuIndex) {}

void MenuItem::draw(unsigned line) const {
  using namespace menulayout;
  glPushMatrix();
  glTranslatef(0.0f, -kLineStep * static_cast<float>(line), 0.0f);
  glScalef(kTextScale, kTextScale, kTextScale);
  drawStrokeText(label);
  glPopMatrix();
}
