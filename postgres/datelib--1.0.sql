-- datelib's functions, in the schema datelib so that none shadows
-- PostgreSQL's own to_date, format or convert. Each is STRICT (NULL in,
-- NULL out) and PARALLEL SAFE, and takes a window after its required
-- arguments in four forms: none; a first year (integer); a text (a year,
-- 'past' or 'future'); a text and today (date). Those that read texts
-- end in the flags first_match (several pictures: the first that reads a
-- text decides) and trimmed (spaces and tabs around a text are not part
-- of it; TRIM is a keyword), false unless given (trimmed => true).
-- IMMUTABLE where the result depends on the arguments alone; STABLE where a window given as text may
-- be 'past' or 'future' without today, which then reads current_date, and
-- where a timestamptz is read or written (the session's TimeZone).
\echo Use "CREATE EXTENSION datelib" to load this file. \quit

-- to_date(text, picture [, window [, today]]): the date of a text.
CREATE FUNCTION to_date(text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS date
  AS 'MODULE_PATHNAME', 'datelib_to_date' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION to_date(text, text, integer,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS date
  AS 'MODULE_PATHNAME', 'datelib_to_date' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION to_date(text, text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS date
  AS 'MODULE_PATHNAME', 'datelib_to_date' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION to_date(text, text, text, date,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS date
  AS 'MODULE_PATHNAME', 'datelib_to_date' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_to_date(text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS date
  AS 'MODULE_PATHNAME', 'datelib_try_to_date' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_to_date(text, text, integer,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS date
  AS 'MODULE_PATHNAME', 'datelib_try_to_date' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_to_date(text, text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS date
  AS 'MODULE_PATHNAME', 'datelib_try_to_date' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_to_date(text, text, text, date,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS date
  AS 'MODULE_PATHNAME', 'datelib_try_to_date' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- to_local(text, picture [, window [, today]]): the date and time of day a
-- text names, as it names them (a UTC offset in it is not applied).
CREATE FUNCTION to_local(text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS timestamp
  AS 'MODULE_PATHNAME', 'datelib_to_local' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION to_local(text, text, integer,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS timestamp
  AS 'MODULE_PATHNAME', 'datelib_to_local' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION to_local(text, text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS timestamp
  AS 'MODULE_PATHNAME', 'datelib_to_local' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION to_local(text, text, text, date,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS timestamp
  AS 'MODULE_PATHNAME', 'datelib_to_local' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_to_local(text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS timestamp
  AS 'MODULE_PATHNAME', 'datelib_try_to_local' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_to_local(text, text, integer,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS timestamp
  AS 'MODULE_PATHNAME', 'datelib_try_to_local' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_to_local(text, text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS timestamp
  AS 'MODULE_PATHNAME', 'datelib_try_to_local' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_to_local(text, text, text, date,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS timestamp
  AS 'MODULE_PATHNAME', 'datelib_try_to_local' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- to_timestamp(text, picture [, window [, today]] [, tz => zone [, rules
-- => 'a', repeated => 'earlier']]): the
-- instant of a text: by its own UTC offset, else its local time in the
-- session's TimeZone, or in tz where one is given (a zone name or POSIX
-- rule string read as datelib's other front ends read it; its instants
-- run from 1970 to 2038), with that zone's rules ('a' or 'b') and the
-- instant of a time a change repeats ('earlier' or 'later').
CREATE FUNCTION to_timestamp(text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false, tz text DEFAULT '',
    rules text DEFAULT 'a', repeated text DEFAULT 'earlier') RETURNS timestamptz
  AS 'MODULE_PATHNAME', 'datelib_to_timestamp' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION to_timestamp(text, text, integer,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false, tz text DEFAULT '',
    rules text DEFAULT 'a', repeated text DEFAULT 'earlier') RETURNS timestamptz
  AS 'MODULE_PATHNAME', 'datelib_to_timestamp' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION to_timestamp(text, text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false, tz text DEFAULT '',
    rules text DEFAULT 'a', repeated text DEFAULT 'earlier') RETURNS timestamptz
  AS 'MODULE_PATHNAME', 'datelib_to_timestamp' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION to_timestamp(text, text, text, date,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false, tz text DEFAULT '',
    rules text DEFAULT 'a', repeated text DEFAULT 'earlier') RETURNS timestamptz
  AS 'MODULE_PATHNAME', 'datelib_to_timestamp' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_to_timestamp(text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false, tz text DEFAULT '',
    rules text DEFAULT 'a', repeated text DEFAULT 'earlier') RETURNS timestamptz
  AS 'MODULE_PATHNAME', 'datelib_try_to_timestamp' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_to_timestamp(text, text, integer,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false, tz text DEFAULT '',
    rules text DEFAULT 'a', repeated text DEFAULT 'earlier') RETURNS timestamptz
  AS 'MODULE_PATHNAME', 'datelib_try_to_timestamp' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_to_timestamp(text, text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false, tz text DEFAULT '',
    rules text DEFAULT 'a', repeated text DEFAULT 'earlier') RETURNS timestamptz
  AS 'MODULE_PATHNAME', 'datelib_try_to_timestamp' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_to_timestamp(text, text, text, date,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false, tz text DEFAULT '',
    rules text DEFAULT 'a', repeated text DEFAULT 'earlier') RETURNS timestamptz
  AS 'MODULE_PATHNAME', 'datelib_try_to_timestamp' LANGUAGE C STABLE STRICT PARALLEL SAFE;

-- convert(text, from, to [, window [, today]]): a text in `from` written in `to`.
CREATE FUNCTION convert(text, text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_convert' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION convert(text, text, text, integer,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_convert' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION convert(text, text, text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_convert' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION convert(text, text, text, text, date,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_convert' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_convert(text, text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_convert' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_convert(text, text, text, integer,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_convert' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_convert(text, text, text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_convert' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_convert(text, text, text, text, date,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_convert' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- check(text, picture [, window [, today]]): NULL where the text reads,
-- else why it does not.
CREATE FUNCTION "check"(text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_check' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION "check"(text, text, integer,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_check' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION "check"(text, text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_check' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION "check"(text, text, text, date,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_check' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- add_days(text, picture, days [, window [, today]]): the date `days` days
-- later, in the same picture.
CREATE FUNCTION add_days(text, text, integer,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_add_days' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION add_days(text, text, integer, integer,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_add_days' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION add_days(text, text, integer, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_add_days' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION add_days(text, text, integer, text, date,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_add_days' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_add_days(text, text, integer,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_add_days' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_add_days(text, text, integer, integer,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_add_days' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_add_days(text, text, integer, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_add_days' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_add_days(text, text, integer, text, date,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_add_days' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- diff_days(first, second, picture [, window [, today]]): the days from
-- `first` to `second`.
CREATE FUNCTION diff_days(text, text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS integer
  AS 'MODULE_PATHNAME', 'datelib_diff_days' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION diff_days(text, text, text, integer,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS integer
  AS 'MODULE_PATHNAME', 'datelib_diff_days' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION diff_days(text, text, text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS integer
  AS 'MODULE_PATHNAME', 'datelib_diff_days' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION diff_days(text, text, text, text, date,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS integer
  AS 'MODULE_PATHNAME', 'datelib_diff_days' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_diff_days(text, text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS integer
  AS 'MODULE_PATHNAME', 'datelib_try_diff_days' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_diff_days(text, text, text, integer,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS integer
  AS 'MODULE_PATHNAME', 'datelib_try_diff_days' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_diff_days(text, text, text, text,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS integer
  AS 'MODULE_PATHNAME', 'datelib_try_diff_days' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_diff_days(text, text, text, text, date,
    first_match boolean DEFAULT false, trimmed boolean DEFAULT false) RETURNS integer
  AS 'MODULE_PATHNAME', 'datelib_try_diff_days' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- format(value, picture [, window [, today]]): a date, a timestamp (its
-- time of day where the picture has one) or a timestamptz (in the
-- session's TimeZone, or in tz => zone as to_timestamp reads one, with its
-- offset) written in `picture`. A timestamptz's window defaults to '1980'
-- (the window of no window given), so that tz may follow it by name alone.
CREATE FUNCTION format(date, text) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_format' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION format(date, text, integer) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_format' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION format(date, text, text) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_format' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION format(date, text, text, date) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_format' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION format(timestamp, text) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_format' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION format(timestamp, text, integer) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_format' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION format(timestamp, text, text) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_format' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION format(timestamp, text, text, date) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_format' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION format(timestamptz, text, text DEFAULT '1980', tz text DEFAULT '') RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_format' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION format(timestamptz, text, integer, tz text DEFAULT '') RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_format' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION format(timestamptz, text, text, date, tz text DEFAULT '') RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_format' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_format(date, text) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_format' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_format(date, text, integer) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_format' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_format(date, text, text) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_format' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_format(date, text, text, date) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_format' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_format(timestamp, text) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_format' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_format(timestamp, text, integer) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_format' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_format(timestamp, text, text) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_format' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_format(timestamp, text, text, date) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_format' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_format(timestamptz, text, text DEFAULT '1980', tz text DEFAULT '') RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_format' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_format(timestamptz, text, integer, tz text DEFAULT '') RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_format' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION try_format(timestamptz, text, text, date, tz text DEFAULT '') RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_try_format' LANGUAGE C STABLE STRICT PARALLEL SAFE;

-- The aggregates sniff(text [, window [, today]]), the picture a column's
-- texts decide (a list 'A|B' where several read more than any one), or
-- NULL where the data cannot decide; and sniff_report(...), the sniffer's
-- report as jsonb. Their window and today are the first row's.
CREATE FUNCTION sniff_step(internal, text) RETURNS internal
  AS 'MODULE_PATHNAME', 'datelib_sniff_step' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION sniff_step(internal, text, integer) RETURNS internal
  AS 'MODULE_PATHNAME', 'datelib_sniff_step' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION sniff_step(internal, text, text) RETURNS internal
  AS 'MODULE_PATHNAME', 'datelib_sniff_step' LANGUAGE C STABLE PARALLEL SAFE;
CREATE FUNCTION sniff_step(internal, text, text, date) RETURNS internal
  AS 'MODULE_PATHNAME', 'datelib_sniff_step' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION sniff_final(internal) RETURNS text
  AS 'MODULE_PATHNAME', 'datelib_sniff_final' LANGUAGE C IMMUTABLE PARALLEL SAFE;
CREATE FUNCTION sniff_report_final(internal) RETURNS jsonb
  AS 'MODULE_PATHNAME', 'datelib_sniff_report_final' LANGUAGE C IMMUTABLE PARALLEL SAFE;

CREATE AGGREGATE sniff(text) (SFUNC = sniff_step, STYPE = internal, FINALFUNC = sniff_final, PARALLEL = SAFE);
CREATE AGGREGATE sniff(text, integer) (SFUNC = sniff_step, STYPE = internal, FINALFUNC = sniff_final,
  PARALLEL = SAFE);
CREATE AGGREGATE sniff(text, text) (SFUNC = sniff_step, STYPE = internal, FINALFUNC = sniff_final, PARALLEL = SAFE);
CREATE AGGREGATE sniff(text, text, date) (SFUNC = sniff_step, STYPE = internal, FINALFUNC = sniff_final,
  PARALLEL = SAFE);
CREATE AGGREGATE sniff_report(text) (SFUNC = sniff_step, STYPE = internal, FINALFUNC = sniff_report_final,
  PARALLEL = SAFE);
CREATE AGGREGATE sniff_report(text, integer) (SFUNC = sniff_step, STYPE = internal,
  FINALFUNC = sniff_report_final, PARALLEL = SAFE);
CREATE AGGREGATE sniff_report(text, text) (SFUNC = sniff_step, STYPE = internal, FINALFUNC = sniff_report_final,
  PARALLEL = SAFE);
CREATE AGGREGATE sniff_report(text, text, date) (SFUNC = sniff_step, STYPE = internal,
  FINALFUNC = sniff_report_final, PARALLEL = SAFE);
