/*
 * Construction draws the identifier, so a copied piece shares its original's.
 */
#include "Controls/RichText/QXRichModel.h"

#include "Controls/RichText/HtmlString.h"

QXRichModel::QXRichModel()
    : m_identifier(HtmlString::randomStringWithLength(64))
{
}
