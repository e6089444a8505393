/*
 * The three outcome classes a reply can be marked with.
 */
#pragma once

enum class ResponseType { success, error, noResponse };
