// The XML library in one include: sources, span records, attributes,
// handlers, the text and WBXML parsers, the generator with its output
// streams, the canonicalizer, base64 and the name and value checks.
#pragma once

#include "WbXmlParser.h"
#include "XmlEmCanonicalizer.h"
#include "XmlEmDefs.h"
#include "XmlEmElement.h"
#include "XmlEmGen.h"
#include "XmlEmHandler.h"
#include "XmlEmParser.h"
#include "XmlEmSource.h"
#include "XmlEmUtil.h"
