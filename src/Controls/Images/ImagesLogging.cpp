/*
 * Defines the logging category lcImages, whose messages can be filtered by name.
 */
#include "Controls/Images/ImagesLogging.h"

Q_LOGGING_CATEGORY(lcImages, "pendari.controls.images")
