#pragma once
// What the about box tells about the maker: settings of the build. Pass
// -DZARNPICK_WEB_ADDRESS="..." (and the others) as compile definitions to
// replace them.

#ifndef ZARNPICK_WEB_ADDRESS
#define ZARNPICK_WEB_ADDRESS "https://zarnpick.example.org/"
#endif
#ifndef ZARNPICK_MAIL_ADDRESS
#define ZARNPICK_MAIL_ADDRESS "zarnpick@example.org"
#endif
#ifndef ZARNPICK_CREDIT_LINE
#define ZARNPICK_CREDIT_LINE "A geography quiz and map browser by Brightmoor"
#endif

inline constexpr const char* ZarnPickWebAddress = ZARNPICK_WEB_ADDRESS;
inline constexpr const char* ZarnPickMailAddress = ZARNPICK_MAIL_ADDRESS;
inline constexpr const char* ZarnPickCreditLine = ZARNPICK_CREDIT_LINE;
