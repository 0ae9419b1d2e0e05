#pragma once
// Script class "CompositionSequence" (bases "CompositionElement" and "CRenderClipper") and
// the function "CreateCompositionSequence", whose sequence is stopped and enters the entity
// manager when first attached to a parent. A reference to a sequence that is gone raises a
// script error.

bool RegisterCompositionSequenceScriptApi();
