/*
 * Defines the logging category that carries the picture code's messages.
 */
#include "Base/Images/ImagesLogging.h"

Q_LOGGING_CATEGORY(lcImages, "pendari.controls.images")
