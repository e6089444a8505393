// The page link's signals are made by moc from its header.
#include "webcalculator/ui/WebCalculatorPageLink.h"
