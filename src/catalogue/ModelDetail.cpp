/*
 * Fills a ModelDetail from the "id" and "title" keys.
 */
#include "catalogue/ModelDetail.h"

#include "catalogue/WireObject.h"

void readWire(WireObject& object, ModelDetail& detail) {
    detail.id = object.integer<std::int16_t>("id");
    detail.title = object.text("title");
}
