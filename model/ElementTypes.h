#pragma once
// One type bit per kind of element; masks (OR of bits) select elements in the
// document's queries.
#include <cstdint>

constexpr uint32_t ET_CONTROLLER_KAZ      = 0x1;
constexpr uint32_t ET_CONTROLLER_RELAY    = 0x2;
constexpr uint32_t ET_THERMOSTAT          = 0x4;
constexpr uint32_t ET_SCHEDULE            = 0x8;
constexpr uint32_t ET_CONTROLLER_DAX      = 0x10;
constexpr uint32_t ET_WEB_RELAY           = 0x20;
constexpr uint32_t ET_SCHEDULE_WEB_RELAY  = 0x40;
constexpr uint32_t ET_LOCATION            = 0x80;
constexpr uint32_t ET_POVYIL              = 0x100;
constexpr uint32_t ET_POVYIL_SCHEDULE     = 0x200;
constexpr uint32_t ET_POVYIL_VACATION     = 0x400;
constexpr uint32_t ET_POVYIL_EVENT        = 0x800;
constexpr uint32_t ET_POVYIL_WEATHER      = 0x1000;
constexpr uint32_t ET_POVYIL_ALERTS       = 0x2000;
constexpr uint32_t ET_POVYIL_ALERT_DELAYS = 0x4000;
constexpr uint32_t ET_POVYIL_CONFIG_BASIC = 0x8000;
constexpr uint32_t ET_POVYIL_DATE_TIME    = 0x10000;
constexpr uint32_t ET_POVYIL_EMAIL        = 0x20000;
constexpr uint32_t ET_POVYIL_NETWORK      = 0x40000;
constexpr uint32_t ET_POVYIL_DIP_SWITCHES = 0x80000;
constexpr uint32_t ET_POVYIL_GRAPH        = 0x100000;
constexpr uint32_t ET_POVYIL_REMOTE       = 0x200000;
constexpr uint32_t ET_POVYIL_RELAY        = 0x400000;
constexpr uint32_t ET_CUSTOM_URL          = 0x800000;
// Every page type of an IP thermostat (schedule to relay).
constexpr uint32_t ET_POVYIL_PAGES        = 0x7FFE00;
