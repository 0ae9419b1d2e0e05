#pragma once
// Script class "CTextEntity" and its factories "CreateTextEntityWOLocalization" and
// "CreateTextEntity".

bool RegisterTextEntityScriptApi();
