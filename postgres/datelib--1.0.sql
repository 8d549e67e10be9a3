-- datelib's functions, in the schema datelib so that none shadows
-- PostgreSQL's own to_date. Each is STRICT (NULL in, NULL out) and
-- PARALLEL SAFE. IMMUTABLE where the result depends on the arguments
-- alone: a window given as a first year (integer), or with today; STABLE
-- where a window given as text may be 'past' or 'future' without today,
-- which then reads the current date (current_date, in the session's
-- TimeZone).
\echo Use "CREATE EXTENSION datelib" to load this file. \quit

-- to_date(text, picture [, window [, today]]): the date of a text.
CREATE FUNCTION to_date(text, text) RETURNS date
  AS 'MODULE_PATHNAME', 'datelib_to_date' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION to_date(text, text, integer) RETURNS date
  AS 'MODULE_PATHNAME', 'datelib_to_date' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION to_date(text, text, text) RETURNS date
  AS 'MODULE_PATHNAME', 'datelib_to_date' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION to_date(text, text, text, date) RETURNS date
  AS 'MODULE_PATHNAME', 'datelib_to_date' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION try_to_date(text, text) RETURNS date
  AS 'MODULE_PATHNAME', 'datelib_try_to_date' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_to_date(text, text, integer) RETURNS date
  AS 'MODULE_PATHNAME', 'datelib_try_to_date' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_to_date(text, text, text) RETURNS date
  AS 'MODULE_PATHNAME', 'datelib_try_to_date' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_to_date(text, text, text, date) RETURNS date
  AS 'MODULE_PATHNAME', 'datelib_try_to_date' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- convert(text, from, to [, window [, today]]): a text in `from` written in `to`.
CREATE FUNCTION convert(text, text, text) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_convert' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION convert(text, text, text, integer) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_convert' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION convert(text, text, text, text) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_convert' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION convert(text, text, text, text, date) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_convert' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION try_convert(text, text, text) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_convert' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_convert(text, text, text, integer) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_convert' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_convert(text, text, text, text) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_convert' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_convert(text, text, text, text, date) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_convert' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- check(text, picture [, window [, today]]): NULL where the text reads,
-- else why it does not.
CREATE FUNCTION "check"(text, text) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_check' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION "check"(text, text, integer) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_check' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION "check"(text, text, text) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_check' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION "check"(text, text, text, date) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_check' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- format(date, picture [, window [, today]]): a date written in `picture`.
CREATE FUNCTION format(date, text) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_format' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION format(date, text, integer) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_format' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION format(date, text, text) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_format' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION format(date, text, text, date) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_format' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE FUNCTION try_format(date, text) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_format' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_format(date, text, integer) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_format' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_format(date, text, text) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_format' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_format(date, text, text, date) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_format' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
