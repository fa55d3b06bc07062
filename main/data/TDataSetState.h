/*
 * Names the states a data set can be in, dsInactive meaning closed.
 */
#pragma once

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
