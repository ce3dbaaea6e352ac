      DOUBLE PRECISION FUNCTION DSUMSQ( N, X, INCX )
*     The sum of the squares of N elements of X, INCX apart.
      INTEGER            INCX, N
      DOUBLE PRECISION   X( * )
      INTEGER            I, IX
      DSUMSQ = 0.0D0
      IX = 1
      DO 10 I = 1, N
         DSUMSQ = DSUMSQ + X( IX )**2
         IX = IX + INCX
   10 CONTINUE
      RETURN
      END
